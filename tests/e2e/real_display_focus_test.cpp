// The configuration dialog on a real X display (the test server of
// scripts/xvfb-run-tests.sh), driven by real key presses: the focus comes
// back to "Set Password..." after the change-password dialog, and the arrows
// reach it through the group boxes and their shadows. Each row ends by
// setting a password through "Set Password..." reached by its keys, so
// control.ini tells where the focus was: with the focus elsewhere, Space
// ticks a box or does nothing and the typed password never arrives.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "config_session.h"
#include "display/x11_desktop_grab.h"
#include "password/password.h"
#include "support/program.h"
#include "support/wait.h"
#include "support/x_intruder.h"
#include "support/x_server.h"

#include <cstdlib>

namespace {

struct FocusRow {
    const char* name;
    const char* ini;
    const char* keys;  // xdotool key names, up to Space on "Set Password..."
};

void PrintTo(const FocusRow& row, std::ostream* out) { *out << row.name; }

class RealDisplayDialogs : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        desktop_ = DesktopPicture(width_, height_);
        ShowOnRoot(x_.get(), desktop_);
        // The keys go to the window under the pointer.
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ / 2, height_ / 2);
        XSync(x_.get(), False);
        program_.onRealDisplay();
    }

    // True once an active caption (navy) shows where the desktop has none; false at the wait's deadline.
    bool dialogShows()
    {
        return WaitUntil([this] {
            std::string error;
            std::optional<gdi::Surface> now = display::GrabX11Desktop(gdi::Rect{0, 0, width_, height_}, error);
            return now && ShowsActiveCaption(*now, desktop_);
        });
    }

    gdi::Surface desktop_;
    Program program_;
};

class RealDisplayFocus : public RealDisplayDialogs, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(RealDisplayFocus, SpaceReachesSetPassword)
{
    const FocusRow& row = GetParam();
    program_.ini(row.ini);
    int pid = program_.start("/c", "");
    ASSERT_TRUE(dialogShows());
    // Then, in the change-password dialog (no password stored): the new
    // password twice and Return; back in the configuration dialog, Escape.
    std::string keys = std::string("xdotool key --delay 150 ") + row.keys + " p q Tab p q Return Escape";
    ASSERT_EQ(std::system(keys.c_str()), 0);
    ASSERT_EQ(program_.wait(pid, 30000), std::optional<int>(1)) << "the configuration dialog did not end";
    std::string ini = program_.readFile("windows/control.ini");
    EXPECT_NE(ini.find("Password=" + StoredForm("pq") + "\n"), std::string::npos) << ini;
    // Escape cancelled the configuration dialog: none of its settings was written.
    EXPECT_EQ(ini.find("Sound="), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RealDisplayFocus,
    testing::Values(
        // Space, Escape, then Space again: the focus came back to "Set Password...".
        FocusRow{"BackAfterTheChangePasswordDialog", "[ScreenSaver.Pockmark]\nPWProtected=1\n",
                 "Tab Tab Tab space Escape space"},
        // Down from OK: Cancel, both group boxes and the two shadows of the second, then "Set Password...".
        FocusRow{"DownFromOkThroughTheGroupBoxes", "[ScreenSaver.Pockmark]\nPWProtected=1\n",
                 "Tab Down Down Down Down Down Down space"},
        // Round the group of OK from "On": eleven stops, labels, shadows and group boxes among them.
        FocusRow{"UpRoundFromOn", "[ScreenSaver.Pockmark]\nPWProtected=1\n",
                 "shift+Tab Up Up Up Up Up Up Up Up Up Up Up Up space"},
        FocusRow{"RightRoundFromOn", "[ScreenSaver.Pockmark]\nPWProtected=1\n",
                 "shift+Tab Right Right Right Right Right Right Right Right Right Right space"}),
    [](const testing::TestParamInfo<FocusRow>& info) { return info.param.name; });

// The saver with protection on: the pointer moves, the prompt shows, the
// password is typed, then Ctrl+Esc, which asks for the task list, and Return:
// the password was still in the field, so the saver ends.
TEST_F(RealDisplayDialogs, CtrlEscInThePromptKeepsWhatWasTyped)
{
    program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=" + StoredForm("secret") + "\n");
    int pid = program_.start("/s", "");
    ASSERT_TRUE(ShownWindowOfProcess(x_.get(), pid)) << "the saver's window did not show";
    ASSERT_TRUE(GrabbedElsewhere(x_.get())) << "the saver did not take the input";
    // Two moves, the second once the saver has read where the pointer is (the first report only records it).
    for (int step : {10, 30}) {
        if (step == 30) {
            ASSERT_TRUE(program_.traceShows("GetCursorPos(")) << "the saver never read where the pointer is";
        }
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ / 2 + step, height_ / 2 + step);
        XSync(x_.get(), False);
    }
    ASSERT_TRUE(dialogShows());
    ASSERT_EQ(std::system("xdotool type --delay 30 secret && xdotool key ctrl+Escape Return"), 0);
    EXPECT_EQ(program_.wait(pid, 30000), std::optional<int>(0));
}

}  // namespace

#endif
