// The change-password dialog with a password stored: the old password opens
// the new fields, a wrong one empties and closes them again, and the right one
// with empty new fields removes the password.
#include "config_session.h"
#include "resources/resource_ids.h"
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

constexpr char kTyped[] = "secret";

// Protection on and a password stored; "Set Password..." is pressed at 100 ms.
std::string StoredIni()
{
    return "[ScreenSaver]\nPassword=" + StoredForm(kTyped) + "\n[ScreenSaver.Pockmark]\nPWProtected=1\n";
}

const std::vector<bool> kNewFieldsClosed{true, true, false, false, false, false, true, true, true};
const std::vector<bool> kNewFieldsOpen(9, true);

TEST(ChangeMode, TheOldPasswordOpensTheNewFieldsAndEmptyingItClosesThem)
{
    // Type an old password, a new one, then go back and delete the old one.
    ConfigSession config({.script = "100 item 112\n200 text x\n300 key Tab\n400 text n\n500 key Shift+Tab\n"
                                    "600 key Back\n700 key Escape\n900 item 2\n",
                          .ini = StoredIni()});
    std::vector<std::vector<bool>> seen;
    int focus = 0;
    int defaultButton = 0;
    std::string keptNew;
    auto look = [&] { seen.push_back(PasswordControlsUsable(OpenDialog())); };
    auto start = [&] {
        look();
        focus = FocusedItem(OpenDialog());
        defaultButton = DefaultButton(OpenDialog());
    };
    auto emptied = [&] {
        look();
        keptNew = ItemText(OpenDialog(), IDC_NEWPASSWORD);
    };
    ASSERT_EQ(config.run("/c", {{150, start}, {250, look}, {650, emptied}}), 1);
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{kNewFieldsClosed, kNewFieldsOpen, kNewFieldsClosed}));
    EXPECT_EQ(focus, IDC_OLDPASSWORD);
    EXPECT_EQ(defaultButton, IDOK);
    EXPECT_EQ(keptNew, "n") << "closing the new fields keeps their text";
}

TEST(ChangeMode, AWrongOldPasswordIsRefusedAndAllFieldsEmptied)
{
    ConfigSession config({.script = "100 item 112\n200 text wrong\n300 key Tab\n400 text new\n500 key Tab\n"
                                    "600 text new\n700 key Return\n800 key Return\n900 key Escape\n1000 item 2\n",
                          .ini = StoredIni()});
    std::string boxCaption, boxText;
    std::vector<bool> usable;
    std::vector<std::string> texts;
    int focus = 0;
    auto message = [&] {
        boxCaption = Caption(OpenDialog());
        boxText = ItemText(OpenDialog(), -1);
    };
    auto after = [&] {
        HWND dialog = OpenDialog();
        usable = PasswordControlsUsable(dialog);
        for (int id : {IDC_OLDPASSWORD, IDC_NEWPASSWORD, IDC_RETYPEPASSWORD})
            texts.push_back(ItemText(dialog, id));
        focus = FocusedItem(dialog);
    };
    ASSERT_EQ(config.run("/c", {{750, message}, {850, after}}), 1);
    EXPECT_EQ(boxCaption, "Change Password");
    EXPECT_EQ(boxText,
              "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.");
    EXPECT_EQ(usable, kNewFieldsClosed);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(focus, IDC_OLDPASSWORD);
    EXPECT_EQ(IniValue(config.session().readIni(), "ScreenSaver", "Password"), StoredForm(kTyped));
}

struct ChangeCase {
    const char* name;
    const char* old;  // typed into the old-password field, in any case
    const char* fresh;
    const char* result;  // the password "Password" holds afterwards, in any case; empty for none
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class RightOldPassword : public testing::TestWithParam<ChangeCase> {};

TEST_P(RightOldPassword, WritesTheNewPasswordAtOnce)
{
    const ChangeCase& c = GetParam();
    Program program;
    program.ini(StoredIni());
    std::string script = "100 item 112\n200 text " + std::string(c.old) + "\n";
    if (*c.fresh)
        script += "300 key Tab\n400 text " + std::string(c.fresh) + "\n500 key Tab\n600 text " + c.fresh + "\n";
    // OK in the change-password dialog, then Cancel in the configuration dialog.
    script += "700 key Return\n800 item 2\n";
    ProgramRun run = program.run("/c", script);
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver", "Password"), StoredForm(c.result)) << run.ini;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "PWProtected"), "1");
    // The trace shows the write, never the password.
    std::vector<TimedCall> writes =
        CallsNamed(TimedCalls(run.trace), "WritePrivateProfileString", ArgIs(0, "\"ScreenSaver\""));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].call.args.at(2), "\"***\"");
}

INSTANTIATE_TEST_SUITE_P(Cases, RightOldPassword,
                         testing::Values(ChangeCase{"EmptyNewFieldsRemoveThePassword", "secret", "", ""},
                                         ChangeCase{"TheOldPasswordInAnyCase", "SeCReT", "other", "OTHER"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
