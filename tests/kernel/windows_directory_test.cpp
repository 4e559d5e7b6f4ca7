// Where the Windows directory is, where profile files live, and that the
// directory is made on the first write only.

#include "temporary_windows_directory.h"

#include "kernel/windows_directory.h"
#include "win31.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using kernel_test::ScopedEnvironment;
using kernel_test::TemporaryWindowsDirectory;
namespace fs = std::filesystem;

// Checks how the Windows directory is chosen from three environment variables and when it comes to
// exist on disk. Each table row sets or unsets the variables through scoped objects, then compares
// the directory, and a profile path under it, with expected text; these cases need no real folder.
// The last test goes through the profile calls themselves and looks at the folders and the file
// they leave.
struct LocationCase {
    const char* label;
    const char* windir;  // null: unset
    const char* xdg;
    const char* home;
    const char* expected;
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.label; }

class WindowsDirectoryLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(WindowsDirectoryLocation, FollowsTheEnvironment)
{
    const LocationCase& c = GetParam();
    ScopedEnvironment windir("POCKMARK_WINDIR", c.windir);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(kernel::WindowsDirectory(), c.expected);
    EXPECT_EQ(kernel::ProfilePath("control.ini"), std::string(c.expected) + "/control.ini");
}

// A non-empty POCKMARK_WINDIR wins and is used unchanged, even when relative. XDG_CONFIG_HOME
// counts only when absolute, so "cfg" falls through to HOME. Only these two fallbacks get
// "/pockmark" appended.
const LocationCase kLocationCases[] = {
    {"windir_first", "/w/dir", "/cfg", "/home/u", "/w/dir"},
    {"relative_windir_as_given", "rel/dir", "/cfg", "/home/u", "rel/dir"},
    {"empty_windir_passed_over", "", "/cfg", "/home/u", "/cfg/pockmark"},
    {"xdg_config_home", nullptr, "/cfg", "/home/u", "/cfg/pockmark"},
    {"relative_xdg_passed_over", nullptr, "cfg", "/home/u", "/home/u/.config/pockmark"},
    {"home", nullptr, nullptr, "/home/u", "/home/u/.config/pockmark"},
    {"empty_xdg_passed_over", nullptr, "", "/home/u", "/home/u/.config/pockmark"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsDirectoryLocation, ::testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProfilePath, NameWithADirectoryIsUsedAsGiven)
{
    ScopedEnvironment windir("POCKMARK_WINDIR", "/w");
    EXPECT_EQ(kernel::ProfilePath("control.ini"), "/w/control.ini");
    EXPECT_EQ(kernel::ProfilePath("sub/x.ini"), "sub/x.ini");
    EXPECT_EQ(kernel::ProfilePath("/abs/x.ini"), "/abs/x.ini");
    // The slash already there must not be doubled.
    ScopedEnvironment slashed("POCKMARK_WINDIR", "/w/");
    EXPECT_EQ(kernel::ProfilePath("control.ini"), "/w/control.ini");
}

TEST(WindowsDirectoryCreation, MadeWithParentsOnFirstWriteOnly)
{
    TemporaryWindowsDirectory root;
    fs::path windir = root.path() / "a" / "b" / "pockmark";
    ScopedEnvironment environment("POCKMARK_WINDIR", windir.c_str());

    char buffer[8];
    // Both reads run before any write; finding even the topmost folder "a" absent shows that they
    // created nothing.
    GetPrivateProfileString("S", "K", "d", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileInt("S", "K", 0, "control.ini");
    EXPECT_FALSE(fs::exists(root.path() / "a"));

    ASSERT_EQ(WritePrivateProfileString("S", "K", "v", "control.ini"), TRUE);
    for (const fs::path& folder : {root.path() / "a", root.path() / "a" / "b", windir}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        // The mask leaves only the permission bits, and parents made on the way must be as private
        // as the last folder.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(kernel_test::ReadBytes(windir / "control.ini"), "[S]\nK=v\n");
}

}  // namespace
