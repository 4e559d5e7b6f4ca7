// Runs the message-sequence tables (tests/conformance/window_sequences.h)
// on Windows' own user32 and reports, per table, the rows that agree, the
// rows that differ as the table says Windows 3.1 differs from the NT family
// (with the reason), and any other difference, with what was heard. Fails
// when a difference is unexplained.
#include <windows.h>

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

}  // namespace

int main()
{
    window_sequences::RegisterTheClass();
    int unexplained = 0;
    for (const window_sequences::Table& table : window_sequences::Tables()) {
        const std::vector<std::vector<std::string>> heard = window_sequences::Run(table);
        int agree = 0, asWindows31 = 0, byThePlatform = 0, other = 0;
        std::vector<std::string> notes;
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const window_sequences::Row& row = table.rows[i];
            if (heard[i] == row.heard) {
                ++agree;
            } else if (row.differs != window_sequences::Differs::No && heard[i] == row.windows) {
                const bool old = row.differs == window_sequences::Differs::AsWindows31;
                ++(old ? asWindows31 : byThePlatform);
                notes.push_back(std::string(old ? "    as Windows 3.1: " : "    the platform's gap: ") + row.action +
                                ": " + row.why);
            } else {
                ++other;
                std::printf("    UNEXPLAINED: %s\n", row.action);
                Print("the platform", row.heard);
                if (row.differs != window_sequences::Differs::No)
                    Print("the table's Windows", row.windows);
                Print("here", heard[i]);
            }
        }
        std::printf("%s: %d rows agree with Wine, %d differ as Windows 3.1 does, %d are known gaps of the "
                    "platform, %d unexplained\n",
                    table.name, agree, asWindows31, byThePlatform, other);
        for (const std::string& note : notes)
            std::printf("%s\n", note.c_str());
        unexplained += other;
    }
    return unexplained == 0 ? 0 : 1;
}
