// The real program in saver mode, driven through its input script: where the
// first hole lands, the holes of a cycle, the wipe back to the desktop and the
// next cycle.
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The columns that each row of the hole's 12 x 12 disc covers, from the left
// of its box.
constexpr int DiscSpans[12][2] = {{4, 7},  {2, 9},  {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                  {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9},  {4, 7}};

struct Box {
    int left;
    int top;
};

// The boxes of the holes drawn, in drawing order, with the time of each.
std::vector<std::pair<long, Box>> HoleBoxes(const std::vector<TimedCall>& calls)
{
    std::vector<std::pair<long, Box>> boxes;
    for (const TimedCall& ellipse : CallsNamed(calls, "Ellipse"))
        boxes.push_back({ellipse.time, Box{std::stoi(ellipse.call.args[1]), std::stoi(ellipse.call.args[2])}});
    return boxes;
}

// Every pixel of the disc in that box is black.
bool DiscIsBlack(const gdi::Surface& shot, Box box)
{
    for (int row = 0; row < 12; ++row)
        for (int column = DiscSpans[row][0]; column <= DiscSpans[row][1]; ++column)
            if (shot.pixel(box.left + column, box.top + row) != 0)
                return false;
    return true;
}

TEST(SaverRun, TheFirstHoleIsCentredWhereTheSeedPutsIt)
{
    Program program;
    program.ticks(1);
    ProgramRun run = program.run("/s", "1500 shot tick1\n1600 key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto holes = HoleBoxes(TimedCalls(run.trace));
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0].first, 1000);
    EXPECT_EQ(holes[0].second.left + 6, 141);
    EXPECT_EQ(holes[0].second.top + 6, 367);
    auto shot = run.shot("tick1");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(DiscIsBlack(*shot, holes[0].second));
}

struct CycleCase {
    const char* name;
    std::string ini;
    int holes;  // holes per cycle that the setting gives
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class SaverCycle : public testing::TestWithParam<CycleCase> {};

// Shots half a second after tick N (the cycle's holes), N + 1 (the wipe) and
// N + 2 (the next cycle's first hole).
TEST_P(SaverCycle, ShootsItsHolesThenWipesBackToTheDesktopAndStartsOver)
{
    const CycleCase& c = GetParam();
    const int n = c.holes;
    auto at = [](int tick) { return std::to_string(tick * 1000 + 500); };
    Program program;
    program.ticks(1).ini(c.ini);
    ProgramRun run = program.run("/s", at(n) + " shot holes\n" + at(n + 1) + " shot wiped\n" + at(n + 2) +
                                           " shot next\n" + at(n + 2) + " key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto holes = HoleBoxes(TimedCalls(run.trace));
    auto full = run.shot("holes");
    auto wiped = run.shot("wiped");
    auto next = run.shot("next");
    ASSERT_TRUE(full && wiped && next);

    // One hole on each of ticks 1 to N, none on the wipe, one on tick N + 2.
    ASSERT_EQ(holes.size(), static_cast<std::size_t>(n + 1));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(holes[i].first, 1000L * (i + 1)) << "hole " << i + 1;
        EXPECT_TRUE(DiscIsBlack(*full, holes[i].second)) << "hole " << i + 1;
    }
    EXPECT_EQ(holes[n].first, 1000L * (n + 2));

    const gdi::Surface desktop = DesktopPicture(640, 480);
    EXPECT_NE(*full, desktop);
    EXPECT_EQ(*wiped, desktop);
    EXPECT_TRUE(DiscIsBlack(*next, holes[n].second));
    EXPECT_NE(*next, desktop);
}

INSTANTIATE_TEST_SUITE_P(HolesPerCycle, SaverCycle,
                         testing::Values(CycleCase{"Default", "", 5},
                                         CycleCase{"One", "[ScreenSaver.Pockmark]\nMax_Bullets=1\n", 1},
                                         CycleCase{"Ten", "[ScreenSaver.Pockmark]\nMax_Bullets=10\n", 10}));

struct TinyScreen {
    int width;
    int height;
};

void PrintTo(const TinyScreen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class SaverOnATinyScreen : public testing::TestWithParam<TinyScreen> {};

// Seven ticks, the wipe among them, then the password prompt, larger than
// the screen; no password is stored, so Return lets the saver go.
TEST_P(SaverOnATinyScreen, ShootsWipesAndAsksAsOnAnyOther)
{
    const TinyScreen s = GetParam();
    Program program;
    program.screen(s.width, s.height).ticks(1).ini("[ScreenSaver.Pockmark]\nPWProtected=1\n");
    ProgramRun run = program.run("/s", "7500 key A\n7600 key Return\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(CallsNamed(calls, "GetDC").size(), 7u);
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{7600});
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaverOnATinyScreen,
                         testing::Values(TinyScreen{1, 1}, TinyScreen{2, 2}, TinyScreen{16, 16}, TinyScreen{8, 600},
                                         TinyScreen{600, 8}));

}  // namespace
