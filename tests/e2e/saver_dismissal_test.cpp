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
        // The saver's first mouse report comes when its window appears under the
        // cursor, at the centre (320, 240), and only records; every move is travel from there.
        DismissalCase{"TheWindowAppearingOnlyRecords", "", "1200 move 322 241\n1500 key A\n", {}, 1500},
        DismissalCase{"AFirstJumpCloses", "", "1200 move 600 400\n1500 key A\n", {}, 1200},
        DismissalCase{"DistanceThreeKeeps", "", "1100 move 321 240\n1200 move 322 241\n1500 key A\n", {}, 1500},
        DismissalCase{"DistanceFourCloses", "", "1100 move 321 240\n1200 move 322 242\n1500 key A\n", {}, 1200},
        DismissalCase{"DistanceFourBackwardsCloses", "", "1100 move 320 239\n1200 move 319 237\n1500 key A\n", {},
                      1200},
        DismissalCase{"CreepingAddsUp", "",
                      "1100 move 320 240\n1200 move 321 240\n1300 move 322 240\n1400 move 323 240\n"
                      "1500 move 324 240\n1600 key A\n",
                      {},
                      1500},
        // No password is stored, so Return in the prompt allows. When the prompt goes,
        // the saver's window is under the cursor again and hears where it is: after a
        // refused move that records the new origin, (324, 240); from the first origin,
        // (327, 240) would be travel.
        DismissalCase{"ARefusedMoveStartsAFreshOrigin", Protected,
                      "1200 move 324 240\n1300 key Escape\n1400 move 327 240\n1500 move 328 240\n"
                      "1600 key Return\n",
                      {1200, 1500},
                      1600},
        DismissalCase{"ARefusedKeyKeepsTheOrigin", Protected,
                      "1100 move 321 240\n1200 key A\n1300 key Escape\n1400 move 324 240\n1500 key Return\n",
                      {1200, 1400},
                      1500},
        DismissalCase{"InputOnTheSaverWhileThePromptIsUpOpensNoOther", Protected,
                      "1200 key A\n1300 move 10 10\n1400 click 20 20\n1500 move 600 400\n"
                      "1600 key Return\n",
                      {1200},
                      1600}),
    [](const testing::TestParamInfo<DismissalCase>& info) { return info.param.name; });

// A press moves the cursor one pixel right and one up of where it was pressed,
// or back on a side where the screen's edge held it. Any travel from the centre
// would close the saver first, so a press at the edge comes after a refused
// move there (with protection on and no password) has recorded it as the origin.
struct PressCase {
    const char* name;
    std::string ini;
    std::string script;
    std::vector<std::string> moves;  // the cursor moves asked for
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class SaverPress : public testing::TestWithParam<PressCase> {};

TEST_P(SaverPress, NudgesTheCursorBeforeClosing)
{
    const PressCase& c = GetParam();
    Program program;
    program.ini(c.ini);
    ProgramRun run = program.run("/s", c.script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> moves;
    for (const TimedCall& move : CallsNamed(TimedCalls(run.trace), "SetCursorPos"))
        moves.push_back(move.call.args[0] + ", " + move.call.args[1]);
    EXPECT_EQ(moves, c.moves);
}

std::string PressAfterARefusedMove(const std::string& at)
{
    return "1000 move " + at + "\n1100 key Escape\n1500 click " + at + "\n1600 key Return\n";
}

INSTANTIATE_TEST_SUITE_P(
    Places, SaverPress,
    testing::Values(PressCase{"Inside", "", "1500 click 321 241\n", {"322, 242", "322, 240"}},
                    PressCase{"BottomRightCorner", Protected, PressAfterARefusedMove("639 479"), {"640, 480", "638, 478"}},
                    PressCase{"RightEdge", Protected, PressAfterARefusedMove("639 100"), {"640, 101", "640, 99"}}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

}  // namespace
