// The dialog manager's messages and the pointer's quick clicks: the tables
// of tests/conformance/dialog_sequences.h, with their input scripted on the
// headless display. scripts/win32-test.sh runs the same tables on Wine's
// user32 with SendInput.
#include "support/session.h"

#include "dialog_sequences.h"

#include <gtest/gtest.h>

namespace dialog_sequences {
// A table by its name in the test's output, where GoogleTest looks for it.
void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }
}  // namespace dialog_sequences

namespace {

using dialog_sequences::Table;

class MessageSequenceDialogs : public ::testing::TestWithParam<Table> {};

TEST_P(MessageSequenceDialogs, EachRowHearsWhatItSays)
{
    const Table& table = GetParam();
    HeadlessSession session{SessionOptions{.trace = false, .script = dialog_sequences::Script(table)}};
    const std::vector<std::vector<std::string>> heard = dialog_sequences::Run(table, platform::kInstance);
    ASSERT_EQ(heard.size(), table.rows.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i], table.rows[i].heard) << "row " << i << ": " << table.rows[i].action;
}

INSTANTIATE_TEST_SUITE_P(Tables, MessageSequenceDialogs, ::testing::ValuesIn(dialog_sequences::Tables()),
                         [](const auto& info) { return "Table" + std::to_string(info.index); });

}  // namespace
