/*
 * Checks how a Pacer turns drawn pixels into frames and waits. A caller reports each drawn area
 * with drawn(), which adds it up and returns true once the sum reaches budget(). The caller then
 * calls shown() to start the count again, and untilNextFrame() tells how much of the refresh
 * period is left. Small tables check each of these steps alone, and the last two tests replay the
 * areas of a whole wipe to check the speed that results.
 */
#include "display/pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace display_test {
namespace {

using display::Pacer;
using std::chrono::microseconds;

struct BudgetCase {
    int width;
    int height;
    double pace;
    int hz;
    std::int64_t budget;  // screen area x pace / refresh rate, rounded up
};

TEST(PacerTest, BudgetIsTheScreenShareOfOneFrame)
{
    // 640 x 480 at pace 2 and 144 Hz gives 614400 / 144 = 4266.67, so 4267. A rate of 0 counts as
    // 60 Hz, a pace of zero or less gives a budget of 0, and one pixel at pace 0.5 still rounds up
    // to 1.
    const BudgetCase cases[] = {
        {640, 480, 2.0, 60, 10240},    {1920, 1080, 2.0, 60, 69120}, {3840, 2160, 2.0, 60, 276480},
        {640, 480, 2.0, 144, 4267},    {800, 600, 1.0, 75, 6400},    {640, 480, 2.0, 0, 10240},
        {640, 480, 0.0, 60, 0},        {640, 480, -1.0, 60, 0},      {1, 1, 0.5, 60, 1},
        {0, 480, 2.0, 60, 0},
    };
    for (const BudgetCase& c : cases) {
        Pacer pacer(c.width, c.height, c.pace, c.hz);
        EXPECT_EQ(pacer.budget(), c.budget) << c.width << "x" << c.height << " pace " << c.pace << " at " << c.hz;
    }
}

struct DrawCase {
    const char* what;
    std::vector<std::int64_t> areas;  // drawn one after the other on 640 x 480 at pace 2, 60 Hz
    std::vector<bool> due;            // whether a frame is due after each
};

TEST(PacerTest, FrameIsDueWhenTheDrawnAreaReachesTheBudget)
{
    // The comparison includes the budget itself: 4000 + 4000 + 2240 is exactly 10240 and is due,
    // while 10239 is not. Zero and negative areas must not make a frame due.
    const DrawCase cases[] = {
        {"below, then reaching", {4000, 4000, 2240}, {false, false, true}},
        {"one large fill", {20000}, {true}},
        {"holes of a few thousand pixels", {3000, 0, -5}, {false, false, false}},
        {"just short", {10239}, {false}},
    };
    for (const DrawCase& c : cases) {
        Pacer pacer(640, 480, 2.0, 60);
        for (std::size_t i = 0; i < c.areas.size(); ++i)
            EXPECT_EQ(pacer.drawn(c.areas[i]), c.due[i]) << c.what << ", step " << i;
    }
}

// 10000 + 240 reaches 10240 again only if shown() dropped the first 10240; otherwise the call with
// 10000 would already return true.
TEST(PacerTest, ShowingAFrameStartsTheCountAgain)
{
    Pacer pacer(640, 480, 2.0, 60);
    ASSERT_TRUE(pacer.drawn(10240));
    pacer.shown();
    EXPECT_FALSE(pacer.drawn(10000));
    EXPECT_TRUE(pacer.drawn(240));
}

// A budget of 0 means no pacing, so drawn() must not simply compare the sum with it: every sum
// reaches 0, and each call would ask for a frame.
TEST(PacerTest, UnpacedDrawingIsNeverHeldBack)
{
    Pacer pacer(1920, 1080, 0.0, 60);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(pacer.drawn(1920 * 1080));
}

struct WaitCase {
    int hz;
    microseconds sinceLastFrame;
    microseconds wait;
};

TEST(PacerTest, WaitLastsUntilOneRefreshPeriodAfterTheLastFrame)
{
    // The period is rounded to the nearest microsecond: 16666.7 becomes 16667 and 6944.4 becomes
    // 6944, which leaves 5944 after 1000. Past the period the wait is 0, not negative.
    const WaitCase cases[] = {
        {60, microseconds(0), microseconds(16667)},     {60, microseconds(5000), microseconds(11667)},
        {60, microseconds(16667), microseconds(0)},     {60, microseconds(40000), microseconds(0)},
        {144, microseconds(1000), microseconds(5944)},  {0, microseconds(10000), microseconds(6667)},
    };
    for (const WaitCase& c : cases) {
        Pacer pacer(640, 480, 2.0, c.hz);
        EXPECT_EQ(pacer.untilNextFrame(c.sinceLastFrame), c.wait) << c.hz << " Hz, " << c.sinceLastFrame.count();
    }
}

// The areas that the saver's wipe changes on a W x H screen, one per fill or
// copy, clipped to the screen: the black frame closing in, then the rings of
// the restore growing from the centre.
std::vector<std::int64_t> WipeAreas(int w, int h)
{
    auto clipped = [&](int x, int y, int cx, int cy) -> std::int64_t {
        int left = std::max(x, 0);
        int top = std::max(y, 0);
        int right = std::min(x + cx, w);
        int bottom = std::min(y + cy, h);
        // The cast comes before the multiplication, so the product is computed in 64 bits. A
        // rectangle wholly off the screen gives 0 instead of a negative area.
        return right > left && bottom > top ? std::int64_t(right - left) * (bottom - top) : 0;
    };
    std::vector<std::int64_t> areas;
    // At i = 0 the right and bottom strips lie just off the screen and count 0. Later strips cross
    // earlier ones, and the pixels they share count again because they are drawn again.
    for (int i = 0; i < w / 2; ++i) {
        areas.push_back(clipped(i, i, w, 1));
        areas.push_back(clipped(i, i, 1, h));
        areas.push_back(clipped(w - i, i, 1, h));
        areas.push_back(clipped(i, h - i, w, 1));
    }
    int x1 = w / 2, x2 = w / 2, y1 = h / 2, y2 = h / 2;
    // Runs until both sides have left the screen: at width 640, x1 goes from 320 to -2 in 161
    // passes.
    do {
        areas.push_back(clipped(x1, y1, x2 - x1, 2));
        areas.push_back(clipped(x1, y1, 2, y2 - y1));
        areas.push_back(clipped(x2, y1, 2, y2 - y1 + 2));
        areas.push_back(clipped(x1, y2, x2 - x1 + 2, 2));
        x2 += 2, x1 -= 2, y2 += 2, y1 -= 2;
    } while (x2 < w || x1 > -2);
    return areas;
}

// Frames shown while the wipe is drawn, each one refresh period after the last.
int WipeFrames(Pacer& pacer, int w, int h)
{
    int frames = 0;
    for (std::int64_t area : WipeAreas(w, h)) {
        // One area gives at most one frame, however far it exceeds the budget. What is left below
        // the budget at the end gives none.
        if (pacer.drawn(area)) {
            ++frames;
            pacer.shown();
        }
    }
    return frames;
}

TEST(PacerTest, WholeWipeTakesAboutASecondAtEveryResolution)
{
    const struct {
        int w;
        int h;
    } screens[] = {{640, 480}, {1024, 768}, {1920, 1080}, {3840, 2160}};
    for (const auto& s : screens) {
        for (int hz : {60, 144}) {
            Pacer pacer(s.w, s.h, display::kDefaultPace, hz);
            // The budget grows with the screen and shrinks with the refresh rate, so both cancel
            // out and the time depends on the pace and on how many screenfuls the wipe draws. That
            // is about 2.67 at 640 x 480 and varies with the screen's shape, hence a range.
            double seconds = WipeFrames(pacer, s.w, s.h) * (pacer.period().count() / 1e6);
            EXPECT_GT(seconds, 0.85) << s.w << "x" << s.h << " at " << hz << " Hz";
            EXPECT_LT(seconds, 1.15) << s.w << "x" << s.h << " at " << hz << " Hz";
        }
    }
}

TEST(PacerTest, DoublingThePaceHalvesTheWipe)
{
    Pacer normal(1920, 1080, 2.0, 60);
    Pacer fast(1920, 1080, 4.0, 60);
    int normalFrames = WipeFrames(normal, 1920, 1080);
    int fastFrames = WipeFrames(fast, 1920, 1080);
    // Frames are whole numbers and each run drops its unfinished last one, so the doubled count
    // may miss by a frame or two.
    EXPECT_NEAR(fastFrames * 2.0, normalFrames, 2.0);
}

}  // namespace
}  // namespace display_test
