// Writes that fail leave the old file exactly as it was, leave no temporary
// file behind and return FALSE.

#include "child_process.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

using kernel_test::RunInChild;
using kernel_test::ScopedEnvironment;
using kernel_test::TemporaryWindowsDirectory;
namespace fs = std::filesystem;

const std::string kOld = "; keep me\r\n[S]\r\nK=1\r\nOther=2";

// What a child reports.
constexpr int kRefused = 0;     // the write returned FALSE
constexpr int kAccepted = 1;    // it returned TRUE
constexpr int kCannotDrop = 2;  // the child could not become an ordinary user

int TryWrite() { return WritePrivateProfileString("S", "K", "2", "control.ini") == FALSE ? kRefused : kAccepted; }

TEST(ProfileWriteFailure, ReadOnlyFolderAndFileKeepTheOldFile)
{
    // A folder where nothing can be made, and a file that this user may not write.
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", kOld);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(windir.path(), readOnly);
    fs::permissions(windir.file("control.ini"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int result = RunInChild([] {
        // Permissions do not hold back root, so root writes as "nobody".
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return kCannotDrop;
        return TryWrite();
    });
    if (result == kCannotDrop)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(result, kRefused);
    EXPECT_EQ(windir.read("control.ini"), kOld);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileWriteFailure, FullDiskKeepsTheOldFile)
{
    TemporaryWindowsDirectory windir;
    std::string old = kOld;
    for (int i = 0; i < 200; ++i)
        old += "\r\nPadding" + std::to_string(i) + "=................................";
    windir.write("control.ini", old);
    int result = RunInChild([] {
        // A limit on file size fails the write of the new contents as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return kCannotDrop;
        return TryWrite();
    });
    ASSERT_NE(result, kCannotDrop);
    EXPECT_EQ(result, kRefused);
    EXPECT_EQ(windir.read("control.ini"), old);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileWriteFailure, FullDiskKeepsAFileOfTwoNamesWhole)
{
    // A file of two names is rewritten in place: the room for the longer
    // contents is refused after the file is open for writing.
    TemporaryWindowsDirectory holder;
    std::string outside = (holder.path() / "second-name.ini").string();
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", kOld);
    fs::create_hard_link(windir.file("control.ini"), outside);
    int result = RunInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return kCannotDrop;
        return WritePrivateProfileString("S", "K", std::string(8192, 'x').c_str(), "control.ini") == FALSE ? kRefused
                                                                                                             : kAccepted;
    });
    ASSERT_NE(result, kCannotDrop);
    EXPECT_EQ(result, kRefused);
    EXPECT_EQ(windir.read("control.ini"), kOld);
    EXPECT_EQ(kernel_test::ReadBytes(outside), kOld);
    EXPECT_EQ(fs::hard_link_count(windir.file("control.ini")), 2u);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileWriteFailure, WindowsDirectoryThatCannotBeMade)
{
    TemporaryWindowsDirectory holder;
    holder.write("plain", "not a folder");
    std::string windir = (holder.file("plain") / "windows").string();
    ScopedEnvironment environment("POCKMARK_WINDIR", windir.c_str());
    EXPECT_EQ(TryWrite(), kRefused);
    EXPECT_EQ(holder.read("plain"), "not a folder");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, "control.ini"), 5);
}

TEST(ProfileWriteFailure, FolderOfAPathIsNotMade)
{
    TemporaryWindowsDirectory windir;
    std::string path = (windir.path() / "missing" / "x.ini").string();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "v", path.c_str()), FALSE);
    EXPECT_FALSE(fs::exists(windir.path() / "missing"));
}

TEST(ProfileWriteFailure, FileThatIsNoFileIsNotReplaced)
{
    // A folder and a FIFO where the file should be: reads give the default
    // (without waiting on the FIFO), writes fail and leave them be.
    TemporaryWindowsDirectory windir;
    fs::create_directory(windir.file("control.ini"));
    ASSERT_EQ(mkfifo(windir.file("pipe.ini").c_str(), 0600), 0);
    for (const char* name : {"control.ini", "pipe.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, name), 5);
        EXPECT_EQ(WritePrivateProfileString("S", "K", "2", name), FALSE);
    }
    EXPECT_TRUE(fs::is_directory(windir.file("control.ini")));
    EXPECT_TRUE(fs::is_fifo(windir.file("pipe.ini")));
    EXPECT_EQ(windir.entries(), (std::vector<std::string>{"control.ini", "pipe.ini"}));
}

TEST(ProfileWriteFailure, FileOverTheSizeCapIsReadInPartAndNotWritten)
{
    TemporaryWindowsDirectory windir;
    std::string big = "[S]\nK=1\n;" + std::string(16u * 1024 * 1024, '.') + "\n[T]\nJ=2\n";
    windir.write("control.ini", big);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, "control.ini"), 1u);
    // What lies past the cap is not read.
    EXPECT_EQ(GetPrivateProfileInt("T", "J", 5, "control.ini"), 5u);
    EXPECT_EQ(TryWrite(), kRefused);
    EXPECT_TRUE(windir.read("control.ini") == big);
}

}  // namespace
