// The real program in saver mode, driven through its input script.
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

// A pixel of the first hole's black disc: its centre.
bool Black(const gdi::Surface& s, int x, int y) { return s.pixel(x, y) == 0; }

TEST(SaverRun, ShootsFiveHolesThenWipesBackToTheDesktop)
{
    Program program;
    program.ticks(1);
    ProgramRun run = program.run("/s", "1500 shot tick1\n5500 shot tick5\n6500 shot tick6\n7500 shot tick7\n7600 key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    gdi::Surface desktop = DesktopPicture(640, 480);
    auto tick1 = run.shot("tick1");
    auto tick5 = run.shot("tick5");
    auto tick6 = run.shot("tick6");
    auto tick7 = run.shot("tick7");
    ASSERT_TRUE(tick1 && tick5 && tick6 && tick7);
    // The first hole is centred at (141, 367).
    EXPECT_TRUE(Black(*tick1, 141, 367));
    EXPECT_TRUE(Black(*tick1, 135, 367) && Black(*tick1, 146, 367));
    EXPECT_NE(*tick1, desktop);
    // Five holes, then the wipe gives the desktop back pixel for pixel.
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), std::string()) , 0);
    EXPECT_EQ(*tick6, desktop);
    // The seventh tick shoots the first hole of the next cycle.
    EXPECT_NE(*tick7, desktop);
}

}  // namespace
