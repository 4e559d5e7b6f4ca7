// The dismissal rules on the real program: which input, at which moment,
// asks to close the saver, with protection off and on.
#include "resources/resource_ids.h"
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DismissalCase {
    const char* name;
    std::string ini;
    std::string script;
    std::vector<long> prompts;  // when the password prompt opened
    long closed;                // when the saver asked to be closed
};

void PrintTo(const DismissalCase& c, std::ostream* out) { *out << c.name; }

class SaverDismissal : public testing::TestWithParam<DismissalCase> {};

TEST_P(SaverDismissal, ClosesAtTheInputThatTheRulesTurnIntoACloseAttempt)
{
    const DismissalCase& c = GetParam();
    Program program;
    program.ticks(1).ini(c.ini);
    ProgramRun run = program.run("/s", c.script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(TimesOf(DialogsOpened(calls, IDD_PASSWORDPROMPT)), c.prompts);
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{c.closed});
}

const std::string Protected = "[ScreenSaver.Pockmark]\nPWProtected=1\n";

// Each script ends with input that surely closes, so that a rule that failed
// to close shows as a later close, and one that closed too early as an earlier one.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SaverDismissal,
    testing::Values(
        DismissalCase{"AKeyCloses", "", "1500 key A\n", {}, 1500},
        DismissalCase{"AClickCloses", "", "1500 click 300 200\n", {}, 1500},
        DismissalCase{"TheRightButtonCloses", "", "1500 click 300 200 right\n", {}, 1500},
        DismissalCase{"TheFirstMoveOnlyRecords", "", "1200 move 600 400\n1500 key A\n", {}, 1500},
        DismissalCase{"DistanceThreeKeeps", "", "1100 move 100 100\n1200 move 102 101\n1500 key A\n", {}, 1500},
        DismissalCase{"DistanceFourCloses", "", "1100 move 100 100\n1200 move 102 102\n1500 key A\n", {}, 1200},
        DismissalCase{"DistanceFourBackwardsCloses", "", "1100 move 100 100\n1200 move 99 97\n1500 key A\n", {},
                      1200},
        DismissalCase{"CreepingAddsUp", "",
                      "1100 move 100 100\n1200 move 101 100\n1300 move 102 100\n1400 move 103 100\n"
                      "1500 move 104 100\n1600 key A\n",
                      {},
                      1500},
        // No password is stored, so Return in the prompt allows.
        DismissalCase{"ARefusedMoveStartsAFreshOrigin", Protected,
                      "1100 move 100 100\n1200 move 104 100\n1300 key Escape\n1400 move 200 200\n"
                      "1500 move 203 200\n1600 move 204 200\n1700 key Return\n",
                      {1200, 1600},
                      1700},
        DismissalCase{"ARefusedKeyKeepsTheOrigin", Protected,
                      "1100 move 100 100\n1200 key A\n1300 key Escape\n1400 move 104 100\n1500 key Return\n",
                      {1200, 1400},
                      1500},
        DismissalCase{"InputOnTheSaverWhileThePromptIsUpOpensNoOther", Protected,
                      "1100 move 100 100\n1200 key A\n1300 move 10 10\n1400 click 20 20\n1500 move 600 400\n"
                      "1600 key Return\n",
                      {1200},
                      1600}),
    [](const testing::TestParamInfo<DismissalCase>& info) { return info.param.name; });

// A press moves the cursor one pixel right and one up of where it was pressed,
// or back on a side where the screen's edge held it.
struct PressCase {
    const char* name;
    std::string click;
    std::vector<std::string> moves;  // the cursor moves asked for
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class SaverPress : public testing::TestWithParam<PressCase> {};

TEST_P(SaverPress, NudgesTheCursorBeforeClosing)
{
    const PressCase& c = GetParam();
    Program program;
    ProgramRun run = program.run("/s", "1500 click " + c.click + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> moves;
    for (const TimedCall& move : CallsNamed(TimedCalls(run.trace), "SetCursorPos"))
        moves.push_back(move.call.args[0] + ", " + move.call.args[1]);
    EXPECT_EQ(moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Places, SaverPress,
                         testing::Values(PressCase{"Inside", "10 10", {"11, 11", "11, 9"}},
                                         PressCase{"BottomRightCorner", "639 479", {"640, 480", "638, 478"}},
                                         PressCase{"RightEdge", "639 100", {"640, 101", "640, 99"}}),
                         [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

}  // namespace
