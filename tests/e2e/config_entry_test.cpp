// Configuration mode of the real program: what OK writes to control.ini, in
// which order, and that Cancel writes nothing.
#include "config_session.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The profile writes of a run: section, key and value of each, in call order.
std::vector<std::vector<std::string>> Writes(const std::vector<std::string>& trace)
{
    std::vector<std::vector<std::string>> writes;
    for (const TimedCall& write : CallsNamed(TimedCalls(trace), "WritePrivateProfileString")) {
        const std::vector<std::string>& args = write.call.args;
        // Leaves out the fourth argument, the file name, which FreshOk checks by itself. The
        // minimum keeps the range valid for a call traced with fewer arguments.
        writes.push_back({args.begin(), args.begin() + static_cast<long>(std::min<std::size_t>(args.size(), 3))});
    }
    return writes;
}

// The parameter is the command line. Each one listed below, even the empty one and the unknown
// switch "/x", must open the configuration dialog.
class FreshOk : public testing::TestWithParam<const char*> {};

TEST_P(FreshOk, WritesTheThreeDefaultsInOrderAndEndsWithOne)
{
    Program program;
    ProgramRun run = program.run(GetParam(), "100 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    // The trace shows strings in their quotes, hence the raw literals. Comparing the whole list
    // also catches an extra write or a changed order.
    EXPECT_EQ(Writes(run.trace), (std::vector<std::vector<std::string>>{
                                     {R"("ScreenSaver.Pockmark")", R"("Sound")", R"("0")"},
                                     {R"("ScreenSaver.Pockmark")", R"("PWProtected")", R"("0")"},
                                     {R"("ScreenSaver.Pockmark")", R"("Max_Bullets")", R"("5")"},
                                 }));
    for (const TimedCall& write : CallsNamed(TimedCalls(run.trace), "WritePrivateProfileString"))
        EXPECT_EQ(write.call.args.at(3), R"("control.ini")");
    // The file holds them in the order they were written.
    std::size_t sound = run.ini.find("Sound=0");
    std::size_t protection = run.ini.find("PWProtected=0");
    std::size_t holes = run.ini.find("Max_Bullets=5");
    // Only this position needs its own check. A missing Sound or PWProtected gives npos, the
    // largest value, and fails a comparison below, but a missing Max_Bullets would pass the last
    // one.
    ASSERT_NE(holes, std::string::npos) << run.ini;
    EXPECT_LT(sound, protection);
    EXPECT_LT(protection, holes);
    EXPECT_EQ(run.ini.find("[ScreenSaver]"), std::string::npos) << "OK writes no password";
}

INSTANTIATE_TEST_SUITE_P(CommandLines, FreshOk, testing::Values("", "/c", "-C", "c", "/x"));

TEST(ConfigureOwner, OnlyTheConfigureSwitchAsksForTheActiveWindow)
{
    Program program;
    ProgramRun owned = program.run("/c", "100 item 1\n");
    ProgramRun unowned = program.run("", "100 item 1\n");
    std::vector<TimedCall> ownedCalls = TimedCalls(owned.trace);
    std::vector<TimedCall> unownedCalls = TimedCalls(unowned.trace);
    std::vector<TimedCall> asked = CallsNamed(ownedCalls, "GetActiveWindow");
    // Exactly one call is required, as its result is compared with the dialog's owner below.
    ASSERT_EQ(asked.size(), 1u);
    // The dialog's owner is the window that was active.
    std::vector<TimedCall> ownedDialog = DialogsOpened(ownedCalls, 2003);
    ASSERT_EQ(ownedDialog.size(), 1u);
    // Both sides are text from the trace, so the handle that GetActiveWindow returned must appear
    // unchanged as the third argument of the call that opens the dialog.
    EXPECT_EQ(ownedDialog[0].call.args.at(2), asked[0].call.result);
    EXPECT_TRUE(CallsNamed(unownedCalls, "GetActiveWindow").empty());
    std::vector<TimedCall> unownedDialog = DialogsOpened(unownedCalls, 2003);
    ASSERT_EQ(unownedDialog.size(), 1u);
    // Without the switch the dialog has no owner, which the trace shows as a null handle.
    EXPECT_EQ(unownedDialog[0].call.args.at(2), "0x0000");
}

struct CancelCase {
    const char* name;
    const char* ending;  // the script line that leaves the dialog
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CancelAfterChanges : public testing::TestWithParam<CancelCase> {};

// Changes the holes, the protection and the sound, then leaves by each way of cancelling. The exit
// code is 1 here as after OK, so it cannot tell the two apart; the missing writes must.
TEST_P(CancelAfterChanges, WritesNothingAndStillEndsWithOne)
{
    Program program;
    std::string script = "100 item 101 right\n200 item 101 pageright\n300 item 113\n400 item 102\n500 " +
                         std::string(GetParam().ending) + "\n";
    ProgramRun run = program.run("/c", script);
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(Writes(run.trace).empty());
    // No control.ini was prepared for this run, so if the file exists at all, the program made it.
    EXPECT_FALSE(std::filesystem::exists(program.folder() + "/windows/control.ini"));
    // The changes did reach the dialog before it was cancelled: 5 + 1 + 2 holes, protection on.
    std::vector<TimedCall> calls = TimedCalls(run.trace);
    // Without these two checks the test would also pass if the script never reached the dialog, as
    // nothing would be written then either.
    EXPECT_FALSE(CallsNamed(calls, "SetDlgItemInt", ArgsAfterHandle({"103", "8"})).empty());
    EXPECT_FALSE(CallsNamed(calls, "CheckDlgButton", ArgsAfterHandle({"113", "1"})).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelAfterChanges,
                         testing::Values(CancelCase{"CancelButton", "item 2"}, CancelCase{"Escape", "key Escape"},
                                         CancelCase{"AltF4", "key Alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last three fields are the values expected in control.ini after OK, as text. An empty ini or
// script means default settings or no clicks.
struct WriteBackCase {
    const char* name;
    const char* ini;     // control.ini before the run
    const char* script;  // what is done before OK
    const char* sound;
    const char* protection;
    const char* holes;
};

void PrintTo(const WriteBackCase& c, std::ostream* out) { *out << c.name; }

class WriteBack : public testing::TestWithParam<WriteBackCase> {};

TEST_P(WriteBack, OkWritesWhatTheDialogHolds)
{
    const WriteBackCase& c = GetParam();
    Program program;
    // The section header is added here, so the table lists just the keys, each with its own line
    // end.
    program.ini(std::string("[ScreenSaver.Pockmark]\n") + c.ini);
    // OK comes at 900, so the times in a case's script must be lower, and each of its lines must
    // end with a newline.
    ProgramRun run = program.run("/c", std::string(c.script) + "900 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Sound"), c.sound) << run.ini;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "PWProtected"), c.protection) << run.ini;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Max_Bullets"), c.holes) << run.ini;
}

// The three settings treat odd values differently. Any sound other than 0 is written as 1.
// Protection keeps its number, and a click flips its lowest bit, so 3 becomes 2. Holes are held
// between 1 and 10: 11 gives 10, and 40000, which is -25536 as a signed 16-bit number, gives 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, WriteBack,
    testing::Values(WriteBackCase{"SoundFiveIsWrittenAsOne", "Sound=5\n", "", "1", "0", "5"},
                    WriteBackCase{"SoundFiveClearedIsWrittenAsZero", "Sound=5\n", "100 item 102\n", "0", "0", "5"},
                    WriteBackCase{"SoundTickedIsWrittenAsOne", "", "100 item 102\n", "1", "0", "5"},
                    WriteBackCase{"ProtectionOneLeftAloneStaysOne", "PWProtected=1\n", "", "0", "1", "5"},
                    WriteBackCase{"ProtectionTwoIsWrittenAsHeld", "PWProtected=2\n", "", "0", "2", "5"},
                    WriteBackCase{"OneClickTurnsProtectionOn", "", "100 item 113\n", "0", "1", "5"},
                    WriteBackCase{"TwoClicksLeaveProtectionOff", "", "100 item 113\n200 item 113\n", "0", "0", "5"},
                    WriteBackCase{"AClickFlipsTheLowestBit", "PWProtected=3\n", "100 item 113\n", "0", "2", "5"},
                    WriteBackCase{"HolesZeroAreOne", "Max_Bullets=0\n", "", "0", "0", "1"},
                    WriteBackCase{"HolesTooManyForSixteenBitsAreOne", "Max_Bullets=40000\n", "", "0", "0", "1"},
                    WriteBackCase{"HolesElevenAreTen", "Max_Bullets=11\n", "", "0", "0", "10"},
                    WriteBackCase{"SevenHolesWithSoundOn", "Max_Bullets=7\nSound=1\n", "", "1", "0", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
