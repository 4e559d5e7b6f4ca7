// The change-password dialog with no password stored: OK and the default
// button follow the new-password field, matching copies are stored in their
// normalised form, and differing copies are refused.
#include "config_session.h"
#include "resources/resource_ids.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Protection on, then "Set Password...": the change-password dialog is open from 200 ms on.
constexpr char kOpenSetPassword[] = "100 item 113\n200 item 112\n";

struct Controls {
    std::string caption;
    // Old label, old field, new label, new field, retype label, retype field, OK, Help, Cancel.
    std::vector<bool> enabled;
    int defaultButton = 0;
    int focus = 0;

    bool operator==(const Controls&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Controls& c)
{
    out << '"' << c.caption << "\" enabled";
    for (bool e : c.enabled)
        out << ' ' << e;
    return out << " default " << c.defaultButton << " focus " << c.focus;
}

Controls Look()
{
    HWND dialog = OpenDialog();
    return Controls{Caption(dialog), PasswordControlsUsable(dialog), DefaultButton(dialog), FocusedItem(dialog)};
}

const Controls kWaitingForText{
    "Change Password", {false, false, true, true, true, true, false, true, true}, IDCANCEL, IDC_NEWPASSWORD};
const Controls kReadyForOk{
    "Change Password", {false, false, true, true, true, true, true, true, true}, IDOK, IDC_NEWPASSWORD};

TEST(SetMode, OkAndTheDefaultButtonFollowTheNewPasswordField)
{
    ConfigSession config(
        {.script = std::string(kOpenSetPassword) + "300 text a\n400 key Back\n500 key Escape\n900 item 2\n"});
    std::vector<Controls> seen;
    auto look = [&] { seen.push_back(Look()); };
    ASSERT_EQ(config.run("/c", {{250, look}, {350, look}, {450, look}}), 1);
    EXPECT_EQ(seen, (std::vector<Controls>{kWaitingForText, kReadyForOk, kWaitingForText}));
}

TEST(SetMode, EnterWhileOkIsDisabledPressesCancel)
{
    ConfigSession config({.script = std::string(kOpenSetPassword) + "300 key Return\n900 item 2\n"});
    std::string open;
    ASSERT_EQ(config.run("/c", {{350, [&] { open = Caption(OpenDialog()); }}}), 1);
    EXPECT_EQ(open, "Configure Pockmarks");
    EXPECT_FALSE(std::filesystem::exists(config.session().iniPath())) << config.session().readIni();
}

TEST(SetMode, DifferingCopiesAreRefusedAndTheFieldsEmptied)
{
    ConfigSession config({.script = std::string(kOpenSetPassword) +
                                    "300 text abc\n400 key Tab\n500 text abd\n600 key Return\n700 key Return\n"
                                    "800 key Escape\n900 item 2\n"});
    std::string boxCaption, boxText;
    Controls after;
    std::string newText = "?", retypeText = "?";
    auto message = [&] {
        HWND box = OpenDialog();
        boxCaption = Caption(box);
        boxText = ItemText(box, -1);
    };
    auto emptied = [&] {
        after = Look();
        newText = ItemText(OpenDialog(), IDC_NEWPASSWORD);
        retypeText = ItemText(OpenDialog(), IDC_RETYPEPASSWORD);
    };
    ASSERT_EQ(config.run("/c", {{650, message}, {750, emptied}}), 1);
    EXPECT_EQ(boxCaption, "Change Password");
    EXPECT_EQ(boxText, "The values for New Password and Retype New Password do not match.\n\nTry again.");
    EXPECT_EQ(after, kWaitingForText);
    EXPECT_EQ(newText, "");
    EXPECT_EQ(retypeText, "");
    EXPECT_FALSE(std::filesystem::exists(config.session().iniPath()));
    // A stop sign on the message: MB_OK | MB_ICONHAND.
    std::vector<TimedCall> boxes = CallsNamed(TimedCalls(config.session().timedTraceLines()), "MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].call.args.at(3), "16");
}

struct CopiesCase {
    const char* typed;
    const char* retyped;
};

void PrintTo(const CopiesCase& c, std::ostream* out) { *out << c.typed << " / " << c.retyped; }

class MatchingCopies : public testing::TestWithParam<CopiesCase> {};

// Copies that differ only in case match; the stored value is the normalised
// form, never the text as typed, and the trace never shows it either.
TEST_P(MatchingCopies, StoreTheNormalisedForm)
{
    const CopiesCase& c = GetParam();
    Program program;
    ProgramRun run = program.run("/c", std::string(kOpenSetPassword) + "300 text " + c.typed +
                                           "\n400 key Tab\n500 text " + c.retyped + "\n600 key Return\n700 item 2\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    std::optional<std::string> stored = IniValue(run.ini, "ScreenSaver", "Password");
    ASSERT_TRUE(stored) << run.ini;
    EXPECT_EQ(*stored, StoredForm("secret"));
    EXPECT_EQ(*stored, StoredForm("SECRET"));
    EXPECT_EQ(stored->size(), 6u);
    for (const char* plain : {"secret", "SECRET", c.typed, c.retyped})
        EXPECT_NE(*stored, plain);
    for (const std::string& line : run.trace)
        for (const std::string& plain : {std::string(c.typed), std::string(c.retyped), *stored})
            EXPECT_EQ(line.find(plain), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchingCopies,
                         testing::Values(CopiesCase{"secret", "secret"}, CopiesCase{"secret", "SECRET"},
                                         CopiesCase{"SeCrEt", "sEcReT"}));

// The password is written the moment its dialog accepts it: cancelling the
// configuration dialog afterwards keeps it, and writes nothing else.
TEST(SetMode, APasswordSetStaysWhenTheConfigurationIsCancelled)
{
    Program program;
    ProgramRun run = program.run("/c", std::string(kOpenSetPassword) +
                                           "300 text secret\n400 key Tab\n500 text secret\n600 item 1\n700 item 2\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver", "Password"), StoredForm("secret"));
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "PWProtected"), std::nullopt) << run.ini;
}

}  // namespace
