// Where the program cannot do what it is asked, it says so in one line on
// standard error and otherwise behaves as Windows does: an unreadable
// control.ini reads as the defaults, a failed write changes nothing.

#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Trouble {
    const char* label;
    std::function<void(Program&)> setUp;
    const char* commandLine;
    const char* script;
    int exitCode;
    const char* line;  // the one line of standard error, after "pockmark: "; {windir} for the folder
};

void PrintTo(const Trouble& c, std::ostream* out) { *out << c.label; }

// SDL starts D-Bus, whose library keeps its buffers to the end: no leak of
// ours, as on the real display.
const char* const kSdlLeaksAreNotOurs = "detect_leaks=0";

const std::string kProtected = "[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=X\n";

const Trouble kCases[] = {
    {"wayland_without_xwayland",
     [](Program& p) {
         p.env("POCKMARK_DISPLAY", "sdl").env("DISPLAY", "").env("WAYLAND_DISPLAY", "wayland-0");
         p.env("SDL_VIDEODRIVER", "");
     },
     "/s", "", 1,
     "Pockmark needs an X11 display (XWayland), and this Wayland session has none (DISPLAY is not set); set "
     "POCKMARK_DISPLAY=headless:640x480 to run without one\n"},
    // The line names the display that is not there.
    {"x_display_that_is_not_there",
     [](Program& p) {
         p.env("POCKMARK_DISPLAY", "sdl").env("DISPLAY", ":254").env("WAYLAND_DISPLAY", "");
         p.env("SDL_VIDEODRIVER", "").env("ASAN_OPTIONS", kSdlLeaksAreNotOurs);
     },
     "/s", "", 1,
     "cannot open a display: cannot connect to the X display :254; set POCKMARK_DISPLAY=headless:640x480 to run "
     "without one\n"},
    // In xscreensaver's window, a headless run would be no help: it is not offered.
    {"hack_whose_x_display_is_not_there",
     [](Program& p) {
         p.env("POCKMARK_DISPLAY", "sdl").env("DISPLAY", ":254").env("WAYLAND_DISPLAY", "");
         p.env("SDL_VIDEODRIVER", "").env("XSCREENSAVER_WINDOW", "0x400001");
         p.env("ASAN_OPTIONS", kSdlLeaksAreNotOurs);
     },
     "/s", "", 1, "cannot open a display: cannot connect to the X display :254\n"},
    // Protection reads as off, so a key ends the saver; the line says so.
    {"settings_that_cannot_be_read",
     [](Program& p) { fs::create_directory(p.folder() + "/windows/control.ini"); }, "/s", "100 key A\n", 0,
     "cannot read {windir}/control.ini: it is a folder; its settings read as their defaults, password protection "
     "as off\n"},
    // OK writes three keys; each fails, and that is said once.
    {"settings_that_cannot_be_written",
     [](Program& p) {
         p.ini(kProtected);
         fs::permissions(p.folder() + "/windows/control.ini", fs::perms::owner_read);
     },
     "/c", "100 key Return\n", 1, "cannot write {windir}/control.ini: it is read-only\n"},
};

class TroubleRun : public ::testing::TestWithParam<Trouble> {};

TEST_P(TroubleRun, IsSaidInOneLine)
{
    const Trouble& c = GetParam();
    Program program;
    c.setUp(program);
    const int pid = program.start(c.commandLine, c.script);
    const std::optional<int> exitCode = program.wait(pid, 10000);
    ASSERT_TRUE(exitCode.has_value()) << "the run hangs";
    EXPECT_EQ(*exitCode, c.exitCode);
    std::string line = c.line;
    if (std::size_t at = line.find("{windir}"); at != std::string::npos)
        line.replace(at, 8, program.folder() + "/windows");
    EXPECT_EQ(program.readFile("run1/stderr.txt"), "pockmark: " + line);
}

INSTANTIATE_TEST_SUITE_P(Cases, TroubleRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TroubleRunTest, AFailedWriteLeavesTheFileAsItWas)
{
    Program program;
    program.ini(kProtected);
    fs::permissions(program.folder() + "/windows/control.ini", fs::perms::owner_read);
    ProgramRun run = program.run("/c", "100 key Return\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.ini, kProtected);
}

}  // namespace
