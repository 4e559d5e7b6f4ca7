// Where a hole goes and how its cracks run.
#include "effect/hole_plan.h"

#include "draws.h"
#include "points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Leaves the random source just behind the plan's last draw. Tests rely on this: they call
// effect::rand() next to find out how many draws the plan used.
HolePlan Plan(WORD seed, std::int16_t width, std::int16_t height)
{
    effect::srand(seed);
    HolePlan plan;
    PlanHole(width, height, plan);
    return plan;
}

TEST(HolePlan, FirstHoleAfterSeedOneOnVga)
{
    const HolePlan plan = Plan(1, 640, 480);
    // The first two draws after seed 1 are 41 and 18467, and 100 + 41 % 440 = 141, 100 + 18467 %
    // 280 = 367.
    EXPECT_EQ(plan.centre, (POINT{141, 367}));
    EXPECT_EQ(plan.profiles[0], (CrackProfile{0, -29, 0, -3, 22, 3, -7, 27, -9, 7, -33, -21, -6, 1, 11, 0}));
    // Each step adds 32 to x and 24 to y, and the profile entry is added to y: 367 + 24 - 29 =
    // 362, 367 + 48 + 0 = 415, 367 + 72 - 3 = 436.
    EXPECT_EQ(std::vector<POINT>(plan.cracks[0].begin(), plan.cracks[0].begin() + 4),
              (std::vector<POINT>{{141, 367}, {173, 362}, {205, 415}, {237, 436}}));
    EXPECT_EQ(std::vector<POINT>(plan.cracks[6].begin(), plan.cracks[6].begin() + 4),
              (std::vector<POINT>{{141, 367}, {134, 343}, {103, 319}, {102, 295}}));
}

TEST(HolePlan, CostsExactlyOneHundredAndFourteenDraws)
{
    Plan(1, 640, 480);
    // Must be read before NthDraw, which reseeds the source. NthDraw counts from 0, so number 114
    // is the first draw left after the plan's 0 to 113.
    const int next = effect::rand();
    EXPECT_EQ(next, NthDraw(1, 114));
}

// Point 14 of crack k: 14 steps in its direction, moved by entry 14 of its
// profile across (y) or, for the two vertical cracks, sideways (x).
struct CrackEnd {
    int dx;
    int dy;
    bool sideways;
};

// In the order of plan.cracks: four diagonals, two horizontal, two vertical. 448 is 14 * 32 and
// 336 is 14 * 24; positive y runs down the screen.
constexpr CrackEnd CrackEnds[CrackCount] = {
    {448, 336, false}, {-448, -336, false}, {448, -336, false}, {-448, 336, false},
    {448, 0, false},   {-448, 0, false},    {0, -336, true},    {0, 336, true},
};

TEST(HolePlan, CracksRunOutFromTheCentreInTheirDirections)
{
    for (WORD seed : {WORD{1}, WORD{2}, WORD{77}, WORD{65535}}) {
        const HolePlan plan = Plan(seed, 1920, 1080);
        for (int k = 0; k < CrackCount; ++k) {
            const POINT c = plan.centre;
            const std::int16_t offset = plan.profiles[k][14];
            const CrackEnd& end = CrackEnds[k];
            // With centre (141, 367) and offset 11, crack 0 ends at (589, 714). The points are not
            // clipped to the screen.
            const POINT expected{static_cast<std::int16_t>(c.x + end.dx + (end.sideways ? offset : 0)),
                                 static_cast<std::int16_t>(c.y + end.dy + (end.sideways ? 0 : offset))};
            EXPECT_EQ(plan.cracks[k][0], c) << "seed " << seed << " crack " << k;
            EXPECT_EQ(plan.cracks[k][14], expected) << "seed " << seed << " crack " << k;
        }
    }
}

struct ScreenSize {
    std::int16_t width;
    std::int16_t height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class CentreBounds : public testing::TestWithParam<ScreenSize> {};

TEST_P(CentreBounds, CentreKeepsAHundredPixelsFromEveryEdge)
{
    const ScreenSize size = GetParam();
    // Each starts at the opposite end of its range, so the first seed replaces both.
    int lowestX = size.width, highestX = 0;
    for (int seed = 0; seed < 3000; ++seed) {
        const HolePlan plan = Plan(static_cast<WORD>(seed), size.width, size.height);
        ASSERT_GE(plan.centre.x, 100) << "seed " << seed;
        ASSERT_LE(plan.centre.x, size.width - 101) << "seed " << seed;
        ASSERT_GE(plan.centre.y, 100) << "seed " << seed;
        ASSERT_LE(plan.centre.y, size.height - 101) << "seed " << seed;
        lowestX = std::min<int>(lowestX, plan.centre.x);
        highestX = std::max<int>(highestX, plan.centre.x);
    }
    // The whole allowed band is reached, not just a part of it.
    if (size.width - 200 <= 50) {
        // Checked only for narrow bands, where 3000 seeds are plenty: width 230 allows 100 to 129,
        // width 201 only 100.
        EXPECT_EQ(lowestX, 100);
        EXPECT_EQ(highestX, size.width - 101);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CentreBounds,
                         testing::Values(ScreenSize{640, 480}, ScreenSize{1920, 1080}, ScreenSize{201, 201},
                                         ScreenSize{230, 1000}, ScreenSize{32767, 32767}));

// Screens of 200 pixels or less along an axis: the centre goes to the middle
// of that axis, and the draws stay the same, so the cracks are the same.
class SmallScreens : public testing::TestWithParam<ScreenSize> {};

TEST_P(SmallScreens, CentreStaysOnScreenAndDrawsAreUnchanged)
{
    const ScreenSize size = GetParam();
    for (WORD seed : {WORD{1}, WORD{2}, WORD{500}}) {
        // Planned first, because the draw read below has to follow directly on the plan for the
        // small screen.
        const HolePlan reference = Plan(seed, 640, 480);
        const HolePlan plan = Plan(seed, size.width, size.height);
        const int next = effect::rand();
        EXPECT_EQ(next, NthDraw(seed, 114)) << "seed " << seed;
        EXPECT_EQ(plan.profiles, reference.profiles) << "seed " << seed;
        EXPECT_GE(plan.centre.x, 0);
        EXPECT_LT(plan.centre.x, size.width);
        EXPECT_GE(plan.centre.y, 0);
        EXPECT_LT(plan.centre.y, size.height);
        // Above 200 the expected x comes from the 640-wide reference, so a new case wider than 200
        // must be 640 wide. Otherwise the same draw gives another x.
        const int expectedX = size.width <= 200 ? size.width / 2 : reference.centre.x;
        EXPECT_EQ(plan.centre.x, expectedX) << "seed " << seed;
        // Taller screens get only the bounds check above, since their heights differ from the
        // reference's 480.
        if (size.height <= 200) {
            EXPECT_EQ(plan.centre.y, size.height / 2) << "seed " << seed;
        }
    }
}

// Includes both sides of the limit, 200 and 201, and the 1x1 screen, whose middle 1 / 2 = 0 is its
// only pixel.
INSTANTIATE_TEST_SUITE_P(Screens, SmallScreens,
                         testing::Values(ScreenSize{200, 200}, ScreenSize{150, 1000}, ScreenSize{1, 1},
                                         ScreenSize{640, 150}, ScreenSize{2, 201}));

}  // namespace
