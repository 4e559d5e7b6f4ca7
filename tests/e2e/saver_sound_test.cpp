// The real program with sound on: the shot before each hole, the crack after
// it, and the timer ticks that fall due while the sounds play merging into one.
#include "kernel/module.h"
#include "mmsystem/wave.h"
#include "resources/pockmark_module.h"
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How long the module's WAVE resource of that name plays, from its own header.
long SoundLength(const char* name)
{
    for (std::size_t i = 0; i < PockmarkResourceCount; ++i) {
        const PLATFORMRESOURCE& resource = PockmarkResources[i];
        if (IS_INTRESOURCE(resource.type) || IS_INTRESOURCE(resource.name) || std::strcmp(resource.type, "WAVE") != 0 ||
            std::strcmp(resource.name, name) != 0)
            continue;
        auto sound = mmsystem::ParseWave(std::span<const std::uint8_t>(resource.data, resource.size));
        return sound ? static_cast<long>(sound->durationMs()) : -1;
    }
    return -1;
}

// The saver's own calls between each hole's GetDC and ReleaseDC, by name.
std::vector<std::vector<std::string>> HoleSteps(const std::vector<TimedCall>& calls)
{
    std::vector<std::vector<std::string>> holes;
    bool inside = false;
    for (const TimedCall& timed : calls) {
        const TracedCall& call = timed.call;
        if (call.name == "GetDC") {
            holes.emplace_back();
            inside = true;
        } else if (call.name == "ReleaseDC") {
            inside = false;
        } else if (inside && call.name != "SelectObject" && call.name != "GetStockObject") {
            const bool sound = call.name == "sndPlaySound";
            holes.back().push_back(sound ? call.args[0] : call.name);
        }
    }
    return holes;
}

std::vector<std::string> OneHole(bool withSound)
{
    std::vector<std::string> steps;
    if (withSound)
        steps.push_back("<WAVE \"S1\">");
    steps.push_back("Ellipse");
    steps.insert(steps.end(), 8, "Polyline");
    if (withSound)
        steps.push_back("<WAVE \"S2\">");
    return steps;
}

struct SoundCase {
    const char* name;
    std::string ini;
    bool sound;
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class SaverSound : public testing::TestWithParam<SoundCase> {};

TEST_P(SaverSound, EachHoleTakesItsSoundsAndTheTicksThatFellDueMerge)
{
    const SoundCase& c = GetParam();
    const long s1 = SoundLength("S1");
    const long s2 = SoundLength("S2");
    ASSERT_GT(s1, 0);
    ASSERT_GT(s2, 0);
    const long hole = c.sound ? s1 + s2 : 0;

    Program program;
    program.ticks(1).ini(c.ini);
    ProgramRun run = program.run("/s", "4500 key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);

    // Each hole starts with the tick that is waiting when the one before it
    // ends: the next whole second, or the end of its sounds when they run
    // past it, the ticks due meanwhile merged into that one.
    const std::vector<long> times = TimesOf(CallsNamed(calls, "GetDC"));
    ASSERT_GE(times.size(), 3u);
    long expected = 1000;
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(times[i], expected) << "hole " << i + 1;
        expected = std::max(expected + hole, (expected / 1000 + 1) * 1000);
    }
    for (const std::vector<std::string>& steps : HoleSteps(calls))
        EXPECT_EQ(steps, OneHole(c.sound));
}

// Input goes before the tick that fell due meanwhile, so a key pressed during
// the sounds ends the saver as soon as that hole is done.
TEST(SaverSoundInput, AKeyDuringTheSoundsIsHandledBeforeTheNextHole)
{
    Program program;
    program.ticks(1).ini("[ScreenSaver.Pockmark]\nSound=1\n");
    ProgramRun run = program.run("/s", "1200 key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(CallsNamed(calls, "GetDC").size(), 1u);
    EXPECT_EQ(TimesOf(CloseRequests(calls)), (std::vector<long>{1000 + SoundLength("S1") + SoundLength("S2")}));
}

INSTANTIATE_TEST_SUITE_P(Settings, SaverSound,
                         testing::Values(SoundCase{"Missing", "", false},
                                         SoundCase{"Off", "[ScreenSaver.Pockmark]\nSound=0\n", false},
                                         SoundCase{"On", "[ScreenSaver.Pockmark]\nSound=1\n", true},
                                         SoundCase{"AnyNonzero", "[ScreenSaver.Pockmark]\nSound=2\n", true}),
                         [](const testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

}  // namespace
