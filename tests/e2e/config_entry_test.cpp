// Configuration mode of the real program: what OK writes to control.ini, in
// which order, and that Cancel writes nothing.
#include "config_session.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The WritePrivateProfileString lines of a trace, without their timestamps.
std::vector<std::string> Writes(const std::vector<std::string>& trace)
{
    std::vector<std::string> writes;
    for (const std::string& line : trace)
        if (line.find(" WritePrivateProfileString(") != std::string::npos)
            writes.push_back(line.substr(line.find(' ') + 1));
    return writes;
}

// Whether one line of the trace holds all the parts.
bool Traced(const std::vector<std::string>& trace, std::initializer_list<std::string> parts)
{
    return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return line.find(part) != std::string::npos; });
    });
}

class FreshOk : public testing::TestWithParam<const char*> {};

TEST_P(FreshOk, WritesTheThreeDefaultsInOrderAndEndsWithOne)
{
    Program program;
    ProgramRun run = program.run(GetParam(), "100 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(Writes(run.trace), (std::vector<std::string>{
                                     R"(WritePrivateProfileString("ScreenSaver.Pockmark", "Sound", "0", "control.ini") = 1)",
                                     R"(WritePrivateProfileString("ScreenSaver.Pockmark", "PWProtected", "0", "control.ini") = 1)",
                                     R"(WritePrivateProfileString("ScreenSaver.Pockmark", "Max_Bullets", "5", "control.ini") = 1)",
                                 }));
    // The file holds them in the order they were written.
    std::size_t sound = run.ini.find("Sound=0");
    std::size_t protection = run.ini.find("PWProtected=0");
    std::size_t holes = run.ini.find("Max_Bullets=5");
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
    EXPECT_TRUE(Traced(owned.trace, {" GetActiveWindow()"}));
    EXPECT_FALSE(Traced(unowned.trace, {" GetActiveWindow()"}));
    EXPECT_TRUE(Traced(unowned.trace, {" DialogBox(0x1000, 2003, 0x0000, SCREENSAVERCONFIGUREDIALOG) = 1"}));
}

struct CancelCase {
    const char* name;
    const char* ending;  // the script line that leaves the dialog
};

class CancelAfterChanges : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelAfterChanges, WritesNothingAndStillEndsWithOne)
{
    Program program;
    std::string script = "100 item 101 right\n200 item 101 pageright\n300 item 113\n400 item 102\n500 " +
                         std::string(GetParam().ending) + "\n";
    ProgramRun run = program.run("/c", script);
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(Writes(run.trace).empty());
    EXPECT_FALSE(std::filesystem::exists(program.folder() + "/windows/control.ini"));
    // The changes did reach the dialog before it was cancelled: 5 + 1 + 2 holes, protection on.
    EXPECT_TRUE(Traced(run.trace, {" SetDlgItemInt(", ", 103, 8, 0)"}));
    EXPECT_TRUE(Traced(run.trace, {" CheckDlgButton(", ", 113, 1)"}));
}

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Ways, CancelAfterChanges,
                         testing::Values(CancelCase{"CancelButton", "item 2"}, CancelCase{"Escape", "key Escape"},
                                         CancelCase{"AltF4", "key Alt+F4"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    program.ini(std::string("[ScreenSaver.Pockmark]\n") + c.ini);
    ProgramRun run = program.run("/c", std::string(c.script) + "900 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Sound"), c.sound) << run.ini;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "PWProtected"), c.protection) << run.ini;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Max_Bullets"), c.holes) << run.ini;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WriteBack,
    testing::Values(
        WriteBackCase{"SoundFiveStartsTickedAndIsWrittenAsOne", "Sound=5\n", "", "1", "0", "5"},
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
