// The messages a top-level window and a child hear as they are created,
// shown, hidden and destroyed, and as the activation moves between two
// top-level windows: the tables of tests/conformance/window_sequences.h,
// which scripts/win32-test.sh also runs on Wine's user32.
#include "support/session.h"

#include "window_sequences.h"

#include <gtest/gtest.h>

namespace window_sequences {
// A table by its name in the test's output, where GoogleTest looks for it.
void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }
}  // namespace window_sequences

namespace {

using window_sequences::Table;

class MessageSequenceWindows : public ::testing::TestWithParam<Table> {
protected:
    HeadlessSession session{SessionOptions{.trace = false}};
};

TEST_P(MessageSequenceWindows, EachRowHearsWhatItSays)
{
    window_sequences::RegisterTheClass();
    const Table& table = GetParam();
    const std::vector<std::vector<std::string>> heard = window_sequences::Run(table);
    ASSERT_EQ(heard.size(), table.rows.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i], table.rows[i].heard) << table.rows[i].action;
}

INSTANTIATE_TEST_SUITE_P(Tables, MessageSequenceWindows, ::testing::ValuesIn(window_sequences::Tables()),
                         [](const auto& info) { return "Table" + std::to_string(info.index); });

}  // namespace
