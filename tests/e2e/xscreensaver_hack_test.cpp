// The xscreensaver hack: its options become the settings of a Windows
// directory of its own, the saver runs with them, and copies started together
// (one per monitor) never meet.
#include "support/program.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kUserIni = "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Pockmark]\nMax_Bullets=9\nPWProtected=1\n";

// What the saver read of a setting, from its trace.
std::string SettingRead(const ProgramRun& run, const std::string& key)
{
    std::string call = "GetPrivateProfileInt(\"ScreenSaver.Pockmark\", \"" + key + "\"";
    for (const std::string& line : run.trace)
        if (line.find(call) != std::string::npos)
            return line.substr(line.rfind("= ") + 2);
    return "not read";
}

// The hack's own folders still left in the runtime folder.
std::vector<std::string> LeftOver(const Program& program)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(program.folder() + "/runtime"))
        if (entry.path().filename().string().starts_with("pockmark-hack."))
            left.push_back(entry.path().filename().string());
    return left;
}

struct HackCase {
    const char* options;
    const char* holes;
    const char* sound;
};

// The case as the test's name shows it.
void PrintTo(const HackCase& c, std::ostream* os) { *os << (*c.options ? c.options : "no options"); }

class XscreensaverHack : public ::testing::TestWithParam<HackCase> {};

TEST_P(XscreensaverHack, TurnsItsOptionsIntoSettingsAndLeavesTheUsersAlone)
{
    Program program;
    program.executable(POCKMARK_HACK).env("HOME", program.folder()).ini(kUserIni);
    ProgramRun run = program.run(GetParam().options, "1500 key Space\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(SettingRead(run, "Max_Bullets"), GetParam().holes);
    EXPECT_EQ(SettingRead(run, "Sound"), GetParam().sound);
    // Protection is xscreensaver's: the user's PWProtected=1 does not reach the hack.
    EXPECT_EQ(SettingRead(run, "PWProtected"), "0");
    EXPECT_EQ(run.ini, kUserIni);
    EXPECT_EQ(LeftOver(program), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Options, XscreensaverHack,
                         ::testing::Values(HackCase{"--root", "5", "0"}, HackCase{"-root", "5", "0"},
                                           HackCase{"--root --holes 3 --sound", "3", "1"},
                                           HackCase{"-root -holes 7 -sound", "7", "1"},
                                           HackCase{"--sound --no-sound", "5", "0"},
                                           HackCase{"--holes 12", "12", "0"},
                                           HackCase{"-root -fps --window-id 0x400001", "5", "0"},
                                           HackCase{"--fps -window-id 4194305 --holes 2", "2", "0"}));

// A command line the hack cannot take, and --help: the usage and an exit code,
// as xscreensaver's other hacks do, and never the saver.
struct RefusalCase {
    const char* options;
    int exitCode;
    const char* says;  // on standard error; "" for nothing there
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.options; }

class XscreensaverHackCommandLine : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(XscreensaverHackCommandLine, PrintsTheUsageAndNeverStartsTheSaver)
{
    const RefusalCase& c = GetParam();
    Program program;
    program.executable(POCKMARK_HACK).env("HOME", program.folder()).ini(kUserIni);
    ProgramRun run = program.run(c.options, "100 key Space\n");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    if (*c.says) {
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: pockmark-hack"), std::string::npos) << run.errors;
    } else {
        EXPECT_EQ(run.errors, "");
    }
    EXPECT_EQ(run.trace, std::vector<std::string>{}) << "the saver ran";
    EXPECT_EQ(LeftOver(program), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Options, XscreensaverHackCommandLine,
    ::testing::Values(RefusalCase{"--help", 0, ""}, RefusalCase{"-help", 0, ""},
                      RefusalCase{"--root --help --bogus-option", 0, ""},
                      RefusalCase{"--bogus-option", 1, "pockmark-hack: unknown option \"--bogus-option\""},
                      RefusalCase{"--root -install", 1, "unknown option \"-install\""},
                      RefusalCase{"--window-id", 1, "pockmark-hack: --window-id needs a window id"},
                      RefusalCase{"-window-id", 1, "-window-id needs a window id"},
                      RefusalCase{"--sound --holes", 1, "pockmark-hack: --holes needs a number"},
                      RefusalCase{"--holes x;rm", 1, "--holes takes a number, not \"x;rm\""},
                      RefusalCase{"--holes -3", 1, "--holes takes a number, not \"-3\""}));

// The usage that --help prints goes to standard output, and names every option.
TEST(XscreensaverHackHelp, TellsEveryOptionOnStandardOutput)
{
    std::FILE* pipe = popen("'" POCKMARK_HACK "' --help 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[256];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, got);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(out.starts_with("usage: pockmark-hack")) << out;
    for (const char* option : {"--holes N", "--sound", "--no-sound", "--root", "--window-id ID", "--fps", "--help"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " is not in\n" << out;
}

// xscreensaver starts one copy per monitor at the same moment. Each copy here
// has holes of its own, so a copy reading another's settings shows.
TEST(XscreensaverHackCopies, EightAtOnceNeverFailNorMeet)
{
    constexpr int kCopies = 8;
    constexpr int kRounds = 100;
    Program program;
    program.executable(POCKMARK_HACK).ini(kUserIni);
    int failures = 0;
    for (int round = 0; round < kRounds && failures == 0; ++round) {
        std::vector<int> pids;
        for (int copy = 0; copy < kCopies; ++copy)
            pids.push_back(program.start("--root --holes " + std::to_string(copy + 1) + " --window-id " +
                                             std::to_string(0x400001 + copy),
                                         "200 key Space\n"));
        for (int copy = 0; copy < kCopies; ++copy) {
            int exitCode = program.wait(pids[copy]);
            std::string trace = program.readFile("run" + std::to_string(round * kCopies + copy + 1) + "/trace.txt");
            std::string holes = "\"Max_Bullets\", 5, \"control.ini\") = " + std::to_string(copy + 1) + "\n";
            if (exitCode != 0 || trace.find(holes) == std::string::npos) {
                ++failures;
                ADD_FAILURE() << "round " << round << ", copy " << copy << ": exit code " << exitCode << ", "
                              << program.readFile("run" + std::to_string(round * kCopies + copy + 1) + "/stderr.txt");
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(LeftOver(program), std::vector<std::string>{});
    EXPECT_EQ(program.readFile("windows/control.ini"), kUserIni);
}

// The processes that process pid has started and that still run.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;)
        children.push_back(child);
    return children;
}

// Whether process pid still runs: it exists and has not ended (a zombie has).
bool Runs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// xscreensaver ends a hack with SIGTERM: the program goes with it, and so does
// the hack's folder.
TEST(XscreensaverHackEnd, TerminationReachesTheProgramAndClearsUp)
{
    Program program;
    // A virtual day: the headless run must still be going when the signal
    // comes (a virtual minute of holes and wipes can pass in 30 ms).
    program.executable(POCKMARK_HACK).env("POCKMARK_LIMIT_MS", "86400000");
    int pid = program.start("--root --window-id 0x400001", "");
    // Running once the program, the hack's child, has made the saver's window.
    std::vector<pid_t> children;
    WaitUntil([&] {
        children = ChildrenOf(pid);
        return !children.empty() && program.lastTrace().find("CreateWindowEx(") != std::string::npos;
    });
    ASSERT_FALSE(children.empty()) << "the program never started";
    ASSERT_NE(program.readFile("run1/trace.txt").find("CreateWindowEx("), std::string::npos)
        << "the program never made its window";
    kill(pid, SIGTERM);
    std::optional<int> ended = program.wait(pid, 10000);
    ASSERT_TRUE(ended) << "the hack outlived SIGTERM";
    EXPECT_EQ(*ended, 128 + SIGTERM);
    for (pid_t child : children)
        EXPECT_FALSE(Runs(child)) << "the program is still running";
    EXPECT_EQ(LeftOver(program), std::vector<std::string>{});
}

// In xscreensaver's window the program runs only the saver: the programs:
// line "pockmark -root" would otherwise open the configuration dialog there,
// on the user's own settings.
TEST(XscreensaverWindowOnlyTakesTheSaver, OtherCommandLinesEndWithOneLine)
{
    for (const char* commandLine : {"-root", "/c", ""}) {
        Program program;
        program.env("XSCREENSAVER_WINDOW", "0x400001").ini(kUserIni);
        ProgramRun run = program.run(commandLine, "500 key Escape\n");
        EXPECT_EQ(run.exitCode, 1) << commandLine;
        EXPECT_EQ(run.errors, std::string("pockmark: in a screen saver's window only pockmark-hack runs, not pockmark \"") +
                                  commandLine + "\"\n");
        EXPECT_EQ(run.ini, kUserIni);
    }
}

}  // namespace
