// Writers of a large settings file killed at any moment of their writes: the
// file is always the old one or the new one, whole, and nothing else is left
// beside it once the killed writer and all it started are gone.

#include "child_process.h"
#include "no_unnamed_files.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

namespace {

using kernel_test::AdoptingOrphans;
using kernel_test::RefuseUnnamedFiles;
using kernel_test::RunInChild;
using kernel_test::StartChild;
using kernel_test::TemporaryWindowsDirectory;
using kernel_test::WaitForAllChildren;
using Clock = std::chrono::steady_clock;

// The settings with a password, then the key the writers change, then enough
// padding (about 1 MB) that a write takes a few milliseconds.
const std::string kHead = "[ScreenSaver]\nPassword=SECRET\n[Race]\nGen=";
const std::string kTail = [] {
    std::string tail = "\n[Padding]\n";
    for (int i = 0; i < 20000; ++i)
        tail += "Pad" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
    return tail;
}();

// Gen's value in a generation: its length differs from the last one's, so
// that a write torn anywhere shifts what follows and shows.
std::string Value(int generation) { return std::to_string(generation) + ":" + std::string(1 + generation % 4, 'v'); }

// The whole file once Gen is set to generation.
std::string Contents(int generation) { return kHead + Value(generation) + kTail; }

// The generation of a whole file as the writers leave it; nothing for
// anything else, such as a torn or cut file.
std::optional<int> GenerationOf(std::string_view file)
{
    if (file.size() <= kHead.size() + kTail.size() || !file.starts_with(kHead) || !file.ends_with(kTail))
        return std::nullopt;
    const std::string_view value = file.substr(kHead.size(), file.size() - kHead.size() - kTail.size());
    int generation = 0;
    std::from_chars(value.data(), value.data() + value.size(), generation);
    if (Value(generation) != value)
        return std::nullopt;
    return generation;
}

// Reads the file into bytes, whose room stays from one read to the next: a
// thousand reads do not grow the test process, which each fork copies. False
// when there is no file.
bool ReadInto(const std::filesystem::path& path, std::string& bytes)
{
    constexpr std::size_t kChunk = 64 * 1024;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t size = 0;
    for (;;) {
        bytes.resize(size + kChunk);
        ssize_t got = pread(fd, bytes.data() + size, kChunk, static_cast<off_t>(size));
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    close(fd);
    return true;
}

// A child that sets Gen to the values of generations from + 1, from + 2, ...
// and says each generation on a pipe once its write has returned.
class Writer {
public:
    Writer(int from, bool unnamedFiles)
    {
        int said[2];
        if (pipe2(said, O_CLOEXEC) != 0)
            return;
        pid_ = StartChild([&said, from, unnamedFiles] {
            close(said[0]);
            if (!unnamedFiles && !RefuseUnnamedFiles())
                return 2;
            for (int generation = from + 1;; ++generation) {
                if (WritePrivateProfileString("Race", "Gen", Value(generation).c_str(), "control.ini") == FALSE)
                    return 1;
                if (write(said[1], &generation, sizeof generation) != sizeof generation)
                    return 1;
            }
        });
        close(said[1]);
        said_ = said[0];
    }
    ~Writer()
    {
        kill();
        if (said_ >= 0)
            close(said_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Waits until the writer says its next generation; false when it ended instead.
    bool awaitWrite()
    {
        int generation = 0;
        if (said_ < 0 || read(said_, &generation, sizeof generation) != sizeof generation)
            return false;
        last_ = generation;
        return true;
    }

    // Kills the writer, waits for it and every process it started, and gives
    // the last generation it said.
    int kill()
    {
        // Never -1, which would name every process there is.
        if (pid_ > 0)
            ::kill(pid_, SIGKILL);
        pid_ = -1;
        WaitForAllChildren();
        while (awaitWrite()) {
        }
        return last_;
    }

private:
    int pid_ = -1;
    int said_ = -1;
    int last_ = 0;
};

struct KillCase {
    const char* label;
    bool unnamedFiles;  // false: the file system seems to have none
    int kills;
    bool nextReadRemovesLeftovers;  // else nothing may be left at all
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.label; }

class ProfileKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(ProfileKill, LeavesTheOldFileOrTheNewOneAndNothingElse)
{
    const KillCase& c = GetParam();
    if (!c.unnamedFiles && RunInChild([] { return RefuseUnnamedFiles() ? 0 : 1; }) != 0)
        GTEST_SKIP() << "no seccomp filters here";
    AdoptingOrphans adopting;
    if (!adopting.adopting())
        GTEST_SKIP() << "cannot adopt the processes of killed children here";
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", Contents(0));

    // How long one write takes, so that the kills spread over a whole write.
    std::chrono::microseconds oneWrite{};
    {
        Writer writer(0, c.unnamedFiles);
        ASSERT_TRUE(writer.awaitWrite());
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(writer.awaitWrite());
        oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 4;
    }
    // The kills below start from a file they know, and a read removes whatever that kill left.
    int generation = 0;
    windir.write("control.ini", Contents(generation));
    GetPrivateProfileInt("Race", "Gen", 0, "control.ini");
    std::mt19937 random(7);
    std::uniform_int_distribution<long> delay(0, oneWrite.count() * 5 / 4);

    std::string file;
    int oldKept = 0;
    int newMade = 0;
    for (int kill = 0; kill < c.kills; ++kill) {
        Writer writer(generation, c.unnamedFiles);
        // Its first write has returned: the kill lands in the next one, at any point of it.
        ASSERT_TRUE(writer.awaitWrite()) << "the writer did not write, before kill " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const int said = writer.kill();
        ASSERT_TRUE(ReadInto(windir.file("control.ini"), file)) << "no file after kill " << kill;
        const std::optional<int> found = GenerationOf(file);
        ASSERT_TRUE(found == said || found == said + 1)
            << "after kill " << kill << ", the last write done was generation " << said << ", but the file ("
            << file.size() << " bytes) holds "
            << (found ? "generation " + std::to_string(*found) : std::string("no whole file"));
        ++(found == said ? oldKept : newMade);
        generation = *found;
        if (c.nextReadRemovesLeftovers) {
            char value[32];
            GetPrivateProfileString("Race", "Gen", "", value, sizeof value, "control.ini");
            EXPECT_EQ(value, Value(generation));
        }
        ASSERT_EQ(windir.entries(), std::vector<std::string>{"control.ini"}) << "after kill " << kill;
    }
    // Kills landed on both sides of the end of a write, so they did land inside writes.
    EXPECT_GT(oldKept, 0);
    EXPECT_GT(newMade, 0);
    RecordProperty("kills_that_kept_the_old_file", oldKept);
    RecordProperty("kills_after_the_new_file_was_in_place", newMade);
}

const KillCase kKillCases[] = {
    {"unnamed_files", true, 1000, false},
    // There a kill while the new contents are written leaves them under their
    // temporary name, until the next read or write.
    {"no_unnamed_files", false, 200, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileKill, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
