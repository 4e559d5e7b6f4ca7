// Two processes writing the same file at once: every key of both survives.

#include "child_process.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

using kernel_test::StartChild;
using kernel_test::TemporaryWindowsDirectory;
using kernel_test::WaitChild;

// Two child processes each set 40 keys of their own in one shared section, three rounds over,
// while a pipe holds both back until the parent lets go. The parent then waits for both, reads all
// 80 keys back and inspects the raw file. The writers' keys never overlap, so a key that is
// missing or stale means one process overwrote the other's work.
constexpr int kKeys = 40;
constexpr int kRounds = 3;
const char* const kWriters[] = {"A", "B"};

std::string Key(const char* writer, int i) { return std::string(writer) + std::to_string(i); }
std::string Value(int round) { return "round" + std::to_string(round); }

TEST(ProfileConcurrency, TwoWritersAtOnceLoseNothing)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "; shared\n[Other]\nKeep=yes\n");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    int children[2];
    for (int w = 0; w < 2; ++w) {
        const char* writer = kWriters[w];
        children[w] = StartChild([&gate, writer] {
            // Waits until the parent lets both go at once.
            close(gate[1]);
            char ignored;
            // A read of 0 is end of file, which comes only when no process holds the write end any
            // more. That is why each child closes its inherited copy first: one left open would
            // keep both waiting forever.
            if (read(gate[0], &ignored, 1) != 0)
                return 2;
            int failures = 0;
            // Round 0 adds keys and the later rounds replace their values, so both kinds of write
            // run against the other process.
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kKeys; ++i)
                    failures += WritePrivateProfileString("Race", Key(writer, i).c_str(), Value(round).c_str(),
                                                          "control.ini") == FALSE;
            }
            return failures == 0 ? 0 : 1;
        });
    }
    close(gate[0]);
    close(gate[1]);
    for (int child : children)
        EXPECT_EQ(WaitChild(child), 0);

    char buffer[32];
    for (const char* writer : kWriters) {
        for (int i = 0; i < kKeys; ++i) {
            GetPrivateProfileString("Race", Key(writer, i).c_str(), "lost", buffer, sizeof buffer, "control.ini");
            // Only the last round's value, "round2", will do; "lost" would show that the key is
            // gone.
            EXPECT_EQ(std::string(buffer), Value(kRounds - 1)) << Key(writer, i);
        }
    }
    GetPrivateProfileString("Other", "Keep", "lost", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "yes");
    // One section, each key once: nothing was written twice or torn.
    std::string file = windir.read("control.ini").value_or("");
    EXPECT_EQ(file.find("[Race]"), file.rfind("[Race]"));
    // The 3 lines the file began with, 1 new header and 2 * 40 keys make 84, so a blank or
    // repeated line fails too.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3 + 1 + 2 * kKeys);
}

}  // namespace
