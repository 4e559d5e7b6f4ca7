// Runs the message-sequence tables (tests/conformance/window_sequences.h and
// dialog_sequences.h) on Windows' own user32 and reports, per table, the
// rows that agree, the rows that differ as the table says Windows 3.1
// differs from the NT family (with the reason), and any other difference,
// with what was heard. Fails when a difference is unexplained.
#include <windows.h>

#include "dialog_sequences.h"
#include "window_sequences.h"

#include <cstdio>

namespace {

void Print(const char* what, const std::vector<std::string>& lines)
{
    std::printf("      %s:", what);
    for (const std::string& line : lines)
        std::printf(" [%s]", line.c_str());
    std::printf("\n");
}

// The report of one table; gives how many of its rows differ unexplained.
template <class Table>
int Report(const Table& table, const std::vector<std::vector<std::string>>& heard)
{
    using window_sequences::Differs;
    int agree = 0, asWindows31 = 0, other = 0;
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        const std::vector<std::string> none;
        const std::vector<std::string>& here = i < heard.size() ? heard[i] : none;
        if (here == row.heard) {
            ++agree;
        } else if (row.differs == Differs::AsWindows31 && here == row.windows) {
            ++asWindows31;
            notes.push_back(std::string("    as Windows 3.1: ") + row.action + ": " + row.why);
        } else {
            ++other;
            std::printf("    UNEXPLAINED: row %d, %s\n", static_cast<int>(i), row.action);
            Print("the platform", row.heard);
            if (row.differs != Differs::No)
                Print("the table's Windows", row.windows);
            Print("here", here);
        }
    }
    if (heard.size() != table.rows.size()) {
        ++other;
        std::printf("    UNEXPLAINED: %d rows heard for %d in the table\n", static_cast<int>(heard.size()),
                    static_cast<int>(table.rows.size()));
    }
    std::printf("%s: %d rows agree with Wine, %d differ as Windows 3.1 does, %d unexplained\n", table.name, agree,
                asWindows31, other);
    for (const std::string& note : notes)
        std::printf("%s\n", note.c_str());
    std::fflush(stdout);
    return other;
}

}  // namespace

int main()
{
    window_sequences::RegisterTheClass();
    int unexplained = 0;
    for (const window_sequences::Table& table : window_sequences::Tables())
        unexplained += Report(table, window_sequences::Run(table));
    for (const dialog_sequences::Table& table : dialog_sequences::Tables())
        unexplained += Report(table, dialog_sequences::Run(table, GetModuleHandle(nullptr)));
    return unexplained == 0 ? 0 : 1;
}
