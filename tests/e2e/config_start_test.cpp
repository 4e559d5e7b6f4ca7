// The configuration dialog as it opens from control.ini, and its protection
// box switching "Set Password..." on and off, seen inside the running dialog.
#include "config_session.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the INI lines to start from, then what the open dialog must show for them.
struct StartCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* ini;  // the saver's own section
    UINT sound;
    UINT protection;
    bool setPassword;  // "Set Password..." usable
    // Expected both as the number's text and as the scroll bar's position.
    int holes;
};

// Found by gtest through the argument's namespace, so a failure names the row.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class DialogStart : public testing::TestWithParam<StartCase> {};

TEST_P(DialogStart, ShowsTheStoredSettings)
{
    const StartCase& c = GetParam();
    ConfigSession config({.script = "900 item 2\n", .ini = std::string("[ScreenSaver.Pockmark]\n") + c.ini});
    HWND dialog = 0;
    // 9 is no button state, so a value that was not read cannot pass for an unticked 0.
    UINT sound = 9, protection = 9;
    bool setPassword = false;
    std::string number;
    int thumb = 0;
    int focus = 0;
    // Everything is read at 100 ms, while the dialog is open; item 2 (Cancel) closes it at 900,
    // and the controls cannot be asked after that.
    auto look = [&] {
        dialog = OpenDialog();
        sound = IsDlgButtonChecked(dialog, IDC_SOUND);
        protection = IsDlgButtonChecked(dialog, IDC_PROTECTED);
        setPassword = ItemEnabled(dialog, IDC_SETPASSWORD);
        number = ItemText(dialog, IDC_HOLESNUMBER);
        thumb = GetScrollPos(GetDlgItem(dialog, IDC_HOLESSCROLLBAR), SB_CTL);
        focus = FocusedItem(dialog);
    };
    ASSERT_EQ(config.run("/c", {{100, look}}), 1);
    // Guards the expectations below: without an open dialog, the false and 0 defaults could match
    // a row by chance.
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(sound, c.sound);
    EXPECT_EQ(protection, c.protection);
    EXPECT_EQ(setPassword, c.setPassword);
    EXPECT_EQ(number, std::to_string(c.holes));
    EXPECT_EQ(thumb, c.holes);
    // The first enabled tab stop has the focus.
    EXPECT_EQ(focus, IDC_SOUND);
}

// A missing key gives sound off, protection off and 5 holes. The number of holes is held between 1
// and 10, so -3 shows as 1 and 11 as 10, while any tick shows as 1, even for Sound=5.
INSTANTIATE_TEST_SUITE_P(Settings, DialogStart,
                         testing::Values(StartCase{"Fresh", "", 0, 0, false, 5},
                                         StartCase{"SoundFiveStartsTicked", "Sound=5\n", 1, 0, false, 5},
                                         StartCase{"ProtectionOn", "PWProtected=1\n", 0, 1, true, 5},
                                         StartCase{"SevenHoles", "Max_Bullets=7\n", 0, 0, false, 7},
                                         StartCase{"NegativeHolesAreOne", "Max_Bullets=-3\n", 0, 0, false, 1},
                                         StartCase{"TooManyHolesAreTen", "Max_Bullets=11\n", 0, 0, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogStart, AnyNonzeroProtectionMakesSetPasswordUsable)
{
    // Protection is 2 here, where the table has 1. The empty command line opens the configuration
    // dialog just as "/c" does.
    ConfigSession config({.script = "900 item 2\n", .ini = "[ScreenSaver.Pockmark]\nPWProtected=2\n"});
    bool setPassword = false;
    ASSERT_EQ(config.run("", {{100, [&] { setPassword = ItemEnabled(OpenDialog(), IDC_SETPASSWORD); }}}), 1);
    EXPECT_TRUE(setPassword);
}

// Each click on "On" flips protection; box and button agree after every click.
TEST(ProtectionBox, EachClickTurnsSetPasswordOnOrOff)
{
    // With no INI the box starts unticked. The looks at 50, 150, 250 and 350 ms fall between the
    // clicks, so each sees one settled state.
    ConfigSession config({.script = "100 item 113\n200 item 113\n300 item 113\n900 item 2\n"});
    std::vector<std::pair<UINT, bool>> seen;
    auto look = [&] {
        HWND dialog = OpenDialog();
        seen.emplace_back(IsDlgButtonChecked(dialog, IDC_PROTECTED), ItemEnabled(dialog, IDC_SETPASSWORD));
    };
    ASSERT_EQ(config.run("/c", {{50, look}, {150, look}, {250, look}, {350, look}}), 1);
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, bool>>{{0, false}, {1, true}, {0, false}, {1, true}}));
}

// Space on the focused box is a click too.
TEST(ProtectionBox, SpaceOnTheFocusedBoxTurnsItOn)
{
    // Three Tabs go from "Enable Sound" over OK and Cancel to the box; "Set Password..." is
    // disabled while protection is off, so it takes no Tab.
    ConfigSession config({.script = "100 key Tab\n200 key Tab\n300 key Tab\n500 key Space\n900 item 2\n"});
    int focus = 0;
    std::pair<UINT, bool> after;
    auto focused = [&] { focus = FocusedItem(OpenDialog()); };
    auto look = [&] {
        HWND dialog = OpenDialog();
        after = {IsDlgButtonChecked(dialog, IDC_PROTECTED), ItemEnabled(dialog, IDC_SETPASSWORD)};
    };
    // The focus is read at 450, after the last Tab and before Space at 500; the outcome is read at
    // 550.
    ASSERT_EQ(config.run("/c", {{450, focused}, {550, look}}), 1);
    ASSERT_EQ(focus, IDC_PROTECTED) << "Tab order: Enable Sound, OK, Cancel, On";
    EXPECT_EQ(after, (std::pair<UINT, bool>{1, true}));
}

}  // namespace
