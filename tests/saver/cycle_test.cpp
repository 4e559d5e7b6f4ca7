// The cycle: N holes, then one wipe, over and over.
#include "effect_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs ticks of the effect on an off-desktop scene and tells from the traced drawing calls what
// each tick did. The hole counter is read after each tick and must keep step with the drawing.
class EffectCycle : public testing::TestWithParam<std::int16_t> {
protected:
    EffectScreen scene{320, 240};

    // 'h' for a tick that drew a hole, 'w' for one that wiped, '?' otherwise.
    char Tick()
    {
        // Drops the calls made before this tick, so that only its own are judged.
        scene.takeCalls();
        EffectTick(scene.window());
        bool hole = false, wipe = false;
        for (const TracedCall& call : scene.takeCalls()) {
            hole = hole || call.name == "Ellipse";
            wipe = wipe || call.name == "PatBlt";
        }
        // Both kinds or neither gives '?', which is in no expected string and so fails the test.
        return hole == wipe ? '?' : hole ? 'h' : 'w';
    }
};

TEST_P(EffectCycle, DrawsTheHolesThenWipes)
{
    const std::int16_t holes = GetParam();
    SaverSettings.holesPerCycle = holes;
    scene.paintDesktop();
    scene.takeSnapshot();

    std::string ticks, counters, expectedTicks, expectedCounters;
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A cycle is holes + 1 ticks. For 2 holes it reads "hhw" with counters 1, 2, 0; three
        // cycles show that the wipe really starts the count again.
        for (int tick = 1; tick <= holes + 1; ++tick) {
            ticks += Tick();
            counters += std::to_string(HoleCounter) + " ";
            expectedTicks += tick <= holes ? 'h' : 'w';
            expectedCounters += std::to_string(tick <= holes ? tick : 0) + " ";
        }
    }
    EXPECT_EQ(ticks, expectedTicks);
    EXPECT_EQ(counters, expectedCounters);
}

INSTANTIATE_TEST_SUITE_P(HolesPerCycle, EffectCycle,
                         testing::Values(std::int16_t{1}, std::int16_t{2}, std::int16_t{5}, std::int16_t{10}));

}  // namespace
