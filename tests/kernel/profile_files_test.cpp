// The settings file stays the user's: written through its links, left alone
// when it is read-only, with its byte-order mark, and with nothing beside it.

#include "child_process.h"
#include "no_unnamed_files.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using kernel_test::RefuseUnnamedFiles;
using kernel_test::RunInChild;
using kernel_test::TemporaryWindowsDirectory;
namespace fs = std::filesystem;

// UTF-8's byte-order mark, three bytes long. It is a std::string so that + joins it to the
// literals around it.
const std::string kBom = "\xEF\xBB\xBF";

// Uses lstat, so a symbolic link is described itself and not the file it leads to. The word struct
// is needed in the return type because the function stat hides the type of the same name.
struct stat StatOf(const fs::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

// A leftover counts as control.ini's own when its name is a dot, the file's name, ".tmp." and six
// letters or digits, as in Ab12Cd. The ending "keep" has only four characters, and
// .other.ini.tmp.Ab12Cd belongs to another settings file, so the write must leave both.
TEST(ProfileFiles, TemporaryFilesOfAnEarlierWriterGoAtTheNextWrite)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[S]\nK=1\n");
    windir.write(".control.ini.tmp.Ab12Cd", "[ScreenSaver]\nPassword=OLD\n");
    // Names that are not those of its temporary files stay.
    windir.write(".control.ini.tmp.keep", "mine");
    windir.write(".other.ini.tmp.Ab12Cd", "another file's");
    ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "control.ini"), TRUE);
    EXPECT_EQ(windir.entries(),
              (std::vector<std::string>{".control.ini.tmp.keep", ".other.ini.tmp.Ab12Cd", "control.ini"}));
}

TEST(ProfileFiles, WithoutUnnamedFilesANamedOneReplacesTheFile)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[S]\nK=1\n");
    // Mode 0640 differs from the private 0600 that temporary files usually get, so the st_mode
    // check below fails unless the new file takes over the old one's mode.
    fs::permissions(windir.file("control.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const struct stat before = StatOf(windir.file("control.ini"));
    // The child's exit codes 0 and 1 tell how the write went, so these two need values of their
    // own.
    constexpr int kNoFilter = 2;
    constexpr int kUnnamedFileMade = 3;
    // The filter lasts as long as the process that installs it, so a child takes it on and the
    // later tests keep unnamed files.
    int result = RunInChild([&windir] {
        if (!RefuseUnnamedFiles())
            return kNoFilter;
        // The file system has no unnamed files now, as far as this process can tell.
        int unnamed = open(windir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
        // Proves that the filter works before the write. Otherwise the write could take the
        // unnamed way and the test would pass without trying the named one.
        if (unnamed >= 0 || errno != EOPNOTSUPP)
            return kUnnamedFileMade;
        return WritePrivateProfileString("S", "K", "2", "control.ini") ? 0 : 1;
    });
    if (result == kNoFilter)
        GTEST_SKIP() << "no seccomp filters here";
    ASSERT_EQ(result, 0);
    const struct stat after = StatOf(windir.file("control.ini"));
    EXPECT_EQ(windir.read("control.ini"), "[S]\nK=2\n");
    // Two files that exist at once have different inode numbers, so a changed number shows that a
    // new file took over the name.
    EXPECT_NE(after.st_ino, before.st_ino) << "rewritten in place, not replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileFiles, ASymbolicLinkIsWrittenThrough)
{
    TemporaryWindowsDirectory windir;
    fs::create_directory(windir.file("dotfiles"));
    windir.write("dotfiles/control.ini", "[S]\nK=1\n");
    // The target is relative to the folder of the link, not to the current directory of the
    // process, and the write has to resolve it that way.
    fs::create_symlink("dotfiles/control.ini", windir.file("control.ini"));
    // A link to a file that is not there yet: the write makes the file.
    fs::create_symlink(windir.file("dotfiles/new.ini"), windir.file("new.ini"));

    ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "control.ini"), TRUE);
    ASSERT_EQ(WritePrivateProfileString("S", "K", "3", "new.ini"), TRUE);
    EXPECT_TRUE(fs::is_symlink(windir.file("control.ini")));
    EXPECT_EQ(fs::read_symlink(windir.file("control.ini")), "dotfiles/control.ini");
    EXPECT_EQ(windir.read("dotfiles/control.ini"), "[S]\nK=2\n");
    EXPECT_TRUE(fs::is_symlink(windir.file("new.ini")));
    EXPECT_EQ(windir.read("dotfiles/new.ini"), "[S]\nK=3\n");
    EXPECT_EQ(windir.entries(), (std::vector<std::string>{"control.ini", "dotfiles", "new.ini"}));
}

// a.ini leads to b.ini and back again, so there is no file at the end. The write must give up and
// must not put a plain file in place of either link.
TEST(ProfileFiles, ALoopOfLinksIsNotWritten)
{
    TemporaryWindowsDirectory windir;
    fs::create_symlink("b.ini", windir.file("a.ini"));
    fs::create_symlink("a.ini", windir.file("b.ini"));
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "a.ini"), FALSE);
    EXPECT_TRUE(fs::is_symlink(windir.file("a.ini")));
    EXPECT_TRUE(fs::is_symlink(windir.file("b.ini")));
}

// Putting a new file under control.ini would leave backup.ini with the old contents, so a file
// with two names has to be rewritten in place. The inode and the link count show that it was.
TEST(ProfileFiles, AHardLinkStaysOneFile)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[S]\r\nK=1\r\nOther=2\r\n");
    fs::create_hard_link(windir.file("control.ini"), windir.file("backup.ini"));
    const ino_t inode = StatOf(windir.file("control.ini")).st_ino;

    ASSERT_EQ(WritePrivateProfileString("S", "K", "22", "control.ini"), TRUE);
    // A null value deletes the key, which makes the file shorter: 20 bytes after the first write,
    // 11 after this one. Unless the file is cut to its new length, the last 9 old bytes stay at
    // its end and show up in backup.ini.
    ASSERT_EQ(WritePrivateProfileString("S", "Other", nullptr, "control.ini"), TRUE);
    EXPECT_EQ(StatOf(windir.file("control.ini")).st_ino, inode);
    EXPECT_EQ(StatOf(windir.file("control.ini")).st_nlink, 2u);
    EXPECT_EQ(windir.read("backup.ini"), "[S]\r\nK=22\r\n");
    EXPECT_EQ(windir.entries(), (std::vector<std::string>{"backup.ini", "control.ini"}));
}

TEST(ProfileFiles, AReadOnlyFileIsLeftAsItWas)
{
    // Even for root, who could write it: a read-only file is not rewritten, as on Windows.
    TemporaryWindowsDirectory windir;
    const std::string old = "[S]\nK=1\n";
    windir.write("control.ini", old);
    fs::permissions(windir.file("control.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct stat before = StatOf(windir.file("control.ini"));

    // The first write would change a key that is there, the second would add a section. Both must
    // be refused.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "control.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileString("New", "K", "2", "control.ini"), FALSE);
    const struct stat after = StatOf(windir.file("control.ini"));
    EXPECT_EQ(windir.read("control.ini"), old);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, "control.ini"), 1u);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

// Runs body as an ordinary user: root becomes "nobody", who then owns the
// folder and the file. 77 when that cannot be done here.
int AsOrdinaryUser(const TemporaryWindowsDirectory& windir, const std::function<int()>& body)
{
    if (geteuid() == 0) {
        // Done here because only root may give files away, and the child is no longer root when
        // body runs.
        for (const fs::path& path : {windir.path(), windir.file("control.ini")})
            if (chown(path.c_str(), 65534, 65534) != 0)
                return 77;
    }
    return RunInChild([&] {
        // The group goes first: once the user is changed, the process has no right left to change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 77;
        return body();
    });
}

TEST(ProfileFiles, AFolderThatCannotBeWrittenGetsTheFileWrittenInPlace)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[S]\nK=1\n");
    const ino_t inode = StatOf(windir.file("control.ini")).st_ino;
    // Mode 0500 lets the owner list and enter the folder but make no new name in it, so no
    // temporary file can stand beside control.ini. The file itself stays writable, which leaves
    // only writing in place.
    fs::permissions(windir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    int result = AsOrdinaryUser(windir, [] {
        // The three writes go through growing, shrinking and keeping the size: 8 bytes become 48,
        // then 8 again, then K changes within the same length. The child returns 0 only if all
        // three succeed.
        bool grown = WritePrivateProfileString("S", "Longer", "a value that makes the file grow", "control.ini");
        bool shrunk = WritePrivateProfileString("S", "Longer", nullptr, "control.ini");
        return grown && shrunk && WritePrivateProfileString("S", "K", "2", "control.ini") ? 0 : 1;
    });
    // Comes before the skip, so that the folder can be emptied and removed on either way out of
    // the test.
    fs::permissions(windir.path(), fs::perms::owner_all);
    if (result == 77)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(windir.read("control.ini"), "[S]\nK=2\n");
    EXPECT_EQ(StatOf(windir.file("control.ini")).st_ino, inode);
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileFiles, AByteOrderMarkIsNoPartOfTheFirstSectionAndStays)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", kBom + "[ScreenSaver.Pockmark]\r\nMax_Bullets=9\r\n");
    // If the mark counted as text, the first line would not start with a bracket, the section
    // would not be found and the default 5 would come back.
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Pockmark", "Max_Bullets", 5, "control.ini"), 9u);
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver.Pockmark", "Max_Bullets", "3", "control.ini"), TRUE);
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver.Pockmark", "Sound", "1", "control.ini"), TRUE);
    EXPECT_EQ(windir.read("control.ini"), kBom + "[ScreenSaver.Pockmark]\r\nMax_Bullets=3\r\nSound=1\r\n");

    // A file of only the mark gets its first section right after it.
    windir.write("bom.ini", kBom);
    // The file has no line end to copy, so the new lines get LF. The mark is not a line of its
    // own, so no line end goes between it and the section.
    ASSERT_EQ(WritePrivateProfileString("S", "K", "v", "bom.ini"), TRUE);
    EXPECT_EQ(windir.read("bom.ini"), kBom + "[S]\nK=v\n");
    // A mark later in the file is text like any other.
    windir.write("late.ini", "[S]\n" + kBom + "[T]\nK=1\n");
    // The line starts with the mark and not with a bracket, so it opens no section. K=1 still
    // belongs to S, and T gives the default 5.
    EXPECT_EQ(GetPrivateProfileInt("T", "K", 5, "late.ini"), 5u);
    // And stays so when what was before it goes: the section that follows keeps its key.
    windir.write("moved.ini", "[S]\nK=1\n" + kBom + "[T]\n[T]\nK=2\n");
    EXPECT_EQ(GetPrivateProfileInt("T", "K", 5, "moved.ini"), 2u);
    // A null key deletes the whole section S. If the line with the mark then came first in the
    // file, its mark would pass for the file's own and its [T] for a real, empty section, which
    // could hide the K=2 under the second [T].
    ASSERT_EQ(WritePrivateProfileString("S", nullptr, nullptr, "moved.ini"), TRUE);
    EXPECT_EQ(GetPrivateProfileInt("T", "K", 5, "moved.ini"), 2u) << windir.read("moved.ini").value_or("");
}

}  // namespace
