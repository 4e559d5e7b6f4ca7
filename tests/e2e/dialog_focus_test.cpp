// Where the keyboard focus is after each key in the configuration dialog and
// the dialogs over it: a dialog gives the focus back to the control that had
// it when another dialog or message box closes over it, at every depth, and
// Tab moves only among the tab stops that can take the focus, and the arrows
// among the visible, enabled controls of a group.
#include "config_session.h"
#include "password/unlock.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr char kConfigure[] = "Configure Pockmarks";
constexpr char kChange[] = "Change Password";
constexpr char kBox[] = "message box";  // the help-failure message, captioned by SaverTitle

constexpr int kScrollBar = IDC_HOLESSCROLLBAR;
constexpr int kSoundBox = IDC_SOUND;
constexpr int kSetPassword = IDC_SETPASSWORD;
constexpr int kProtectionBox = IDC_PROTECTED;
constexpr int kOldField = IDC_OLDPASSWORD;
constexpr int kNewField = IDC_NEWPASSWORD;
constexpr int kHelp = IDC_PASSWORDHELP;

// The dialog that takes input, and the control in it that has the focus.
struct Where {
    std::string dialog;
    int focus = 0;
    bool operator==(const Where&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Where& w) { return out << w.dialog << ": " << w.focus; }

Where Now()
{
    HWND dialog = OpenDialog();
    std::string caption = Caption(dialog);
    return Where{caption == SaverTitle ? kBox : caption, FocusedItem(dialog)};
}

// One key (or other script event) and where the focus is once it is handled.
struct Step {
    const char* event;
    Where after;
};

struct FocusCase {
    const char* name;
    std::string ini;
    Where start;
    std::vector<Step> steps;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

std::string StoredPasswordIni(const char* typed)
{
    return std::string("[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=") + StoredForm(typed) + "\n";
}

class DialogFocus : public testing::TestWithParam<FocusCase> {};

// Each step is an event 100 ms after the one before; the focus is looked at
// 50 ms after each. The run ends by closing whatever is still open.
TEST_P(DialogFocus, IsWhereWindowsPutsIt)
{
    const FocusCase& c = GetParam();
    std::ostringstream script;
    DWORD at = 100;
    for (const Step& step : c.steps) {
        script << at << ' ' << step.event << '\n';
        at += 100;
    }
    for (int i = 0; i < 3; ++i, at += 100)
        script << at << " key Escape\n";
    ConfigSession config({.script = script.str(), .ini = c.ini});
    std::vector<Where> seen;
    std::vector<TimedCheck> checks;
    for (std::size_t i = 0; i <= c.steps.size(); ++i)
        checks.push_back({static_cast<DWORD>(50 + 100 * i), [&] { seen.push_back(Now()); }});
    ASSERT_EQ(config.run("/c", checks), 1);
    std::vector<Where> expected{c.start};
    for (const Step& step : c.steps)
        expected.push_back(step.after);
    EXPECT_EQ(seen, expected);
}

const char kProtected[] = "[ScreenSaver.Pockmark]\nPWProtected=1\n";

INSTANTIATE_TEST_SUITE_P(
    Tables, DialogFocus,
    testing::Values(
        // The dialog over the configuration dialog closes: the focus is back on "Set Password...".
        FocusCase{"SetPasswordHasItAgainAfterTheChangePasswordDialog",
                  kProtected,
                  {kConfigure, kSoundBox},
                  {{"key Tab", {kConfigure, IDOK}},
                   {"key Tab", {kConfigure, IDCANCEL}},
                   {"key Tab", {kConfigure, kSetPassword}},
                   {"key Space", {kChange, kNewField}},
                   {"key Escape", {kConfigure, kSetPassword}},
                   {"key Space", {kChange, kNewField}},
                   {"key Escape", {kConfigure, kSetPassword}}}},
        // Three deep: the message box over the change-password dialog over the
        // configuration dialog; each gets back the control it had.
        FocusCase{"HelpHasItAgainAfterTheHelpFailureMessage",
                  StoredPasswordIni("pw"),
                  {kConfigure, kSoundBox},
                  {{"key Shift+Tab", {kConfigure, kProtectionBox}},
                   {"key Shift+Tab", {kConfigure, kSetPassword}},
                   {"key Space", {kChange, kOldField}},
                   {"key Tab", {kChange, IDOK}},
                   {"key Tab", {kChange, kHelp}},
                   {"key Space", {kBox, IDOK}},
                   {"key Return", {kChange, kHelp}},
                   {"key Space", {kBox, IDOK}},
                   {"key Escape", {kChange, kHelp}},
                   {"key Escape", {kConfigure, kSetPassword}}}},
        // The arrows go round the group of OK, which runs from the holes
        // number to "On", and stop on every visible, enabled control of it:
        // the group boxes and their shadows too, which Tab passes.
        FocusCase{"ArrowsStopOnEveryControlOfTheGroup",
                  kProtected,
                  {kConfigure, kSoundBox},
                  {{"key Tab", {kConfigure, IDOK}},
                   {"key Down", {kConfigure, IDCANCEL}},
                   {"key Down", {kConfigure, IDC_BULLETSBOX}},
                   {"key Down", {kConfigure, IDC_PASSWORDBOX}},
                   {"key Down", {kConfigure, IDC_PASSWORDSHADOWBOTTOM}},
                   {"key Down", {kConfigure, IDC_PASSWORDSHADOWRIGHT}},
                   {"key Down", {kConfigure, kSetPassword}},
                   {"key Right", {kConfigure, kProtectionBox}},
                   {"key Right", {kConfigure, IDC_HOLESNUMBER}},
                   {"key Down", {kConfigure, IDC_BULLETSSHADOWBOTTOM}},
                   {"key Down", {kConfigure, IDC_BULLETSSHADOWRIGHT}},
                   {"key Down", {kConfigure, IDOK}},
                   {"key Up", {kConfigure, IDC_BULLETSSHADOWRIGHT}},
                   {"key Left", {kConfigure, IDC_BULLETSSHADOWBOTTOM}},
                   {"key Up", {kConfigure, IDC_HOLESNUMBER}},
                   {"key Up", {kConfigure, kProtectionBox}},
                   {"key Tab", {kConfigure, kSoundBox}}}},
        // A disabled control is passed by the arrows.
        FocusCase{"ArrowsPassTheDisabledSetPassword",
                  "",
                  {kConfigure, kSoundBox},
                  {{"key Shift+Tab", {kConfigure, kProtectionBox}},
                   {"key Up", {kConfigure, IDC_PASSWORDSHADOWRIGHT}},
                   {"key Down", {kConfigure, kProtectionBox}}}},
        // "Enable Sound" shares its group with the scroll bar, which then keeps the arrows.
        FocusCase{"ArrowsReachTheScrollBarWhichKeepsThem",
                  "",
                  {kConfigure, kSoundBox},
                  {{"key Up", {kConfigure, kScrollBar}},
                   {"key Right", {kConfigure, kScrollBar}},
                   {"key Down", {kConfigure, kScrollBar}},
                   {"key Tab", {kConfigure, kSoundBox}}}},
        // Tab and Shift+Tab walk the tab stops in template order.
        FocusCase{"TabWalksTheTabStops",
                  kProtected,
                  {kConfigure, kSoundBox},
                  {{"key Tab", {kConfigure, IDOK}},
                   {"key Tab", {kConfigure, IDCANCEL}},
                   {"key Tab", {kConfigure, kSetPassword}},
                   {"key Tab", {kConfigure, kProtectionBox}},
                   {"key Tab", {kConfigure, kSoundBox}},
                   {"key Shift+Tab", {kConfigure, kProtectionBox}},
                   {"key Shift+Tab", {kConfigure, kSetPassword}}}}));

// The story of the fault: Space on "Set Password..." a second time opens the
// change-password dialog again instead of ticking "Enable Sound", so OK then
// writes the sound off, as the user left it.
TEST(DialogFocus, OkAfterTheChangePasswordDialogWritesTheSoundAsLeft)
{
    ConfigSession config({.script = "100 key Tab\n200 key Tab\n300 key Tab\n400 key Space\n500 key Escape\n"
                                    "600 key Space\n700 key Escape\n800 item 1\n",
                          .ini = kProtected});
    ASSERT_EQ(config.run("/c"), 1);
    std::string ini = config.session().readIni();
    EXPECT_EQ(IniValue(ini, "ScreenSaver.Pockmark", "Sound"), "0") << ini;
    std::size_t opened = DialogsOpened(TimedCalls(config.session().timedTraceLines()), IDD_CHANGEPASSWORD).size();
    EXPECT_EQ(opened, 2u) << "the change-password dialog opens at each Space";
}

}  // namespace
