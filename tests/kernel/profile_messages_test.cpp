// A settings file that cannot be read or written is said in one line on
// standard error, naming the file and the reason, while the services still
// give what Windows gives: the default on reading, FALSE on writing.

#include "child_process.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>

namespace {

using kernel_test::ReadBytes;
using kernel_test::RunInChild;
using kernel_test::ScopedEnvironment;
using kernel_test::TemporaryWindowsDirectory;
namespace fs = std::filesystem;

constexpr int kAsWindows = 0;    // the service gave what Windows gives
constexpr int kOtherwise = 1;    // it did not
constexpr int kCannotDrop = 77;  // the child could not become an ordinary user

bool ReadsDefault() { return GetPrivateProfileInt("ScreenSaver.Pockmark", "PWProtected", 0, "control.ini") == 0; }
bool WriteRefused() { return WritePrivateProfileString("ScreenSaver.Pockmark", "Sound", "1", "control.ini") == FALSE; }

struct MessageCase {
    const char* label;
    std::function<void(const TemporaryWindowsDirectory&)> setUp;
    std::function<bool()> attempt;  // true when it gives what Windows gives
    bool ordinaryUser;              // run as a user whom permissions hold back
    const char* opening;            // what the line says before the file's name
    const char* file;               // the file it names, in the Windows directory
    std::string reason;             // what it says after the file's name; {windir} stands for the folder
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.label; }

const std::string kProtected = "[ScreenSaver.Pockmark]\nPWProtected=1\n";

const MessageCase kCases[] = {
    {"unreadable_file",
     [](const TemporaryWindowsDirectory& w) {
         w.write("control.ini", kProtected);
         fs::permissions(w.file("control.ini"), fs::perms::none);
     },
     ReadsDefault, true, "cannot read ", "control.ini", ": Permission denied; its settings read as their defaults, password protection as off"},
    {"folder_in_its_place", [](const TemporaryWindowsDirectory& w) { fs::create_directory(w.file("control.ini")); },
     ReadsDefault, false, "cannot read ", "control.ini", ": it is a folder; its settings read as their defaults, password protection as off"},
    {"fifo_in_its_place", [](const TemporaryWindowsDirectory& w) { mkfifo(w.file("control.ini").c_str(), 0600); },
     ReadsDefault, false, "cannot read ", "control.ini", ": it is not a regular file; its settings read as their defaults, password protection as off"},
    {"larger_than_the_cap",
     [](const TemporaryWindowsDirectory& w) {
         w.write("control.ini", std::string(16u * 1024 * 1024, ';') + "\n" + kProtected);
     },
     ReadsDefault, false, "", "control.ini", " is larger than 16 MiB: only its first 16 MiB are read, and it is not written"},
    {"read_only_file",
     [](const TemporaryWindowsDirectory& w) {
         w.write("control.ini", kProtected);
         fs::permissions(w.file("control.ini"), fs::perms::owner_read);
     },
     WriteRefused, false, "cannot write ", "control.ini", ": it is read-only\n"},
    {"folder_and_file_not_writable",
     [](const TemporaryWindowsDirectory& w) {
         w.write("control.ini", kProtected);
         fs::permissions(w.file("control.ini"), fs::perms::owner_read | fs::perms::group_read);
         fs::permissions(w.path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     WriteRefused, true, "cannot write ", "control.ini", ": it is read-only\n"},
    {"folder_cannot_be_made",
     [](const TemporaryWindowsDirectory& w) { w.write("plain", "not a folder"); },
     [] {
         ScopedEnvironment windir("POCKMARK_WINDIR", (std::string(std::getenv("POCKMARK_WINDIR")) + "/plain/windows").c_str());
         return WriteRefused();
     },
     false, "cannot write ", "plain/windows/control.ini", ": {windir}/plain is not a folder\n"},
    {"full_disk",
     [](const TemporaryWindowsDirectory& w) { w.write("control.ini", kProtected + std::string(8192, ';') + "\n"); },
     [] {
         // A limit on file size fails the write of the new contents as a full disk would.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{4096, 4096};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0 && WriteRefused();
     },
     false, "cannot write ", "control.ini", ": cannot write the new contents: File too large"},
};

class ProfileMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ProfileMessage, OneLineNamesTheFileAndTheReason)
{
    const MessageCase& c = GetParam();
    TemporaryWindowsDirectory windir;
    TemporaryWindowsDirectory output;  // holds standard error, outside the Windows directory
    const fs::path errors = output.file("stderr.txt");
    ScopedEnvironment keep("POCKMARK_WINDIR", windir.path().c_str());
    c.setUp(windir);
    if (c.ordinaryUser && geteuid() == 0) {
        for (const fs::path& path : {windir.path(), windir.file("control.ini")})
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    int result = RunInChild([&] {
        int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0)
            return kOtherwise;
        if (c.ordinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return kCannotDrop;
        // Twice: the same trouble is said once.
        return c.attempt() && c.attempt() ? kAsWindows : kOtherwise;
    });
    fs::permissions(windir.path(), fs::perms::owner_all);
    if (result == kCannotDrop)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(result, kAsWindows);
    const std::string text = ReadBytes(errors).value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    std::string reason = c.reason;
    if (std::size_t at = reason.find("{windir}"); at != std::string::npos)
        reason.replace(at, 8, windir.path().string());
    const std::string line = "pockmark: " + std::string(c.opening) + (windir.path() / c.file).string() + reason;
    EXPECT_TRUE(text.starts_with(line)) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileMessage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileMessageTest, AFileThatCanBeReadAgainIsQuiet)
{
    TemporaryWindowsDirectory windir;
    fs::create_directory(windir.file("control.ini"));
    testing::internal::CaptureStderr();
    ReadsDefault();
    fs::remove(windir.file("control.ini"));
    windir.write("control.ini", kProtected);
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Pockmark", "PWProtected", 0, "control.ini"), 1u);
    fs::remove(windir.file("control.ini"));
    fs::create_directory(windir.file("control.ini"));
    ReadsDefault();
    const std::string text = testing::internal::GetCapturedStderr();
    // Said again once it went wrong anew, and nothing for the good read.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

}  // namespace
