// One hole on the screen: the order of drawing and sound operations, and the
// pixels they leave.
#include "effect/hole_plan.h"
#include "effect/random.h"

#include "effect_screen.h"
#include "mmsystem/wave_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Built on first use and kept for the whole run, because the tests put its data() pointer into
// SaverSounds. A vector local to a test body would leave that pointer dangling once the body
// ended.
const std::vector<BYTE>& ShotImage()
{
    static const std::vector<BYTE> image = SimpleWave(110, 11025);
    return image;
}

const std::vector<BYTE>& CrackImage()
{
    static const std::vector<BYTE> image = SimpleWave(441, 22050);
    return image;
}

class DrawHoleTest : public testing::Test {
protected:
    // A new one is made for each test. Its constructor and destructor reset the effect's globals,
    // so the sound settings of one case don't reach the next.
    EffectScreen scene{640, 480};
};

struct SoundCase {
    const char* name;
    std::int16_t sound;
    bool shotLoaded;
    bool crackLoaded;
    std::vector<std::string> before;  // calls between SelectObject and Ellipse
    std::vector<std::string> after;   // calls between the last Polyline and ReleaseDC
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class DrawHoleSounds : public DrawHoleTest, public testing::WithParamInterface<SoundCase> {};

// Builds the full expected list of names from the fixed calls and the case's two lists. With both
// sounds playing that is 3 + 1 + 1 + 8 + 1 + 1 = 15 calls, with none 13.
TEST_P(DrawHoleSounds, MakesTheOperationsInOrder)
{
    const SoundCase& c = GetParam();
    SaverSettings.sound = c.sound;
    SaverSounds[0] = SaverSound{0, c.shotLoaded ? ShotImage().data() : nullptr};
    SaverSounds[1] = SaverSound{0, c.crackLoaded ? CrackImage().data() : nullptr};
    // Empties the trace, so that the list read after DrawHole holds its calls alone.
    scene.takeCalls();

    DrawHole(scene.window());

    const std::vector<TracedCall> calls = scene.takeCalls();
    std::vector<std::string> expected{"GetDC", "GetStockObject", "SelectObject"};
    expected.insert(expected.end(), c.before.begin(), c.before.end());
    expected.push_back("Ellipse");
    expected.insert(expected.end(), CrackCount, "Polyline");
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    expected.push_back("ReleaseDC");
    ASSERT_EQ(CallNames(calls), expected);
    for (const TracedCall& call : calls) {
        if (call.name == "sndPlaySound") {
            // SND_MEMORY is 4 and SND_NODEFAULT is 2. Asynchronous play would add 1 and give 7.
            EXPECT_EQ(call.args.back(), "6") << "SND_MEMORY | SND_NODEFAULT, not asynchronous";
        }
    }
}

const std::vector<std::string> Play{"sndPlaySound"};
const std::vector<std::string> Silent{};

// The setting is tested against zero, not for the value 1 or for a sign. A null image drops only
// its own call: the shot's before the Ellipse, the crack's after the last Polyline.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawHoleSounds,
    testing::Values(SoundCase{"Off", 0, true, true, Silent, Silent}, SoundCase{"On", 1, true, true, Play, Play},
                    SoundCase{"AnyNonzeroIsOn", 2, true, true, Play, Play},
                    SoundCase{"NegativeIsOn", -1, true, true, Play, Play},
                    SoundCase{"CrackMissing", 1, true, false, Play, Silent},
                    SoundCase{"ShotMissing", 1, false, true, Silent, Play},
                    SoundCase{"BothMissing", 1, false, false, Silent, Silent},
                    SoundCase{"OffWithNoneLoaded", 0, false, false, Silent, Silent}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// With no sound the 13 calls have fixed places: 0 to 2 set up the DC, 3 is the Ellipse, 4 to 11
// are cracks 0 to 7, and 12 is ReleaseDC.
TEST_F(DrawHoleTest, FirstHoleAfterSeedOneGoesWhereThePlanSays)
{
    effect::srand(1);
    scene.takeCalls();
    DrawHole(scene.window());
    const std::vector<TracedCall> calls = scene.takeCalls();
    ASSERT_EQ(calls.size(), 13u);

    const TracedCall& dc = calls[0];
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{dc.result, calls[1].result}));
    // The box reaches 6 to each side of the centre (141, 367): 141 - 6 = 135, 367 + 6 = 373.
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{dc.result, "135", "361", "147", "373"}));
    ASSERT_EQ(calls[4].args.size(), 3u);
    EXPECT_EQ(calls[4].args[0], dc.result);
    // rfind with position 0 can match only at the start, so this is a prefix test on the first
    // four of the 15 points.
    EXPECT_EQ(calls[4].args[1].rfind("{{141, 367}, {173, 362}, {205, 415}, {237, 436}, ", 0), 0u) << calls[4].args[1];
    EXPECT_EQ(calls[4].args[2], "15");
    // Call 10 is crack 6, a vertical one: y falls by 24 a step while x wanders.
    EXPECT_EQ(calls[10].args[1].rfind("{{141, 367}, {134, 343}, {103, 319}, {102, 295}, ", 0), 0u)
        << calls[10].args[1];
    EXPECT_EQ(calls[12].args, (std::vector<std::string>{dc.args[0], dc.result}));
}

TEST_F(DrawHoleTest, LeavesTheHoleAndItsCracksBlack)
{
    scene.paintDesktop();
    effect::srand(99);
    HolePlan plan;
    PlanHole(ScreenWidth, ScreenHeight, plan);
    // Seeds again so that DrawHole repeats the draws PlanHole has just used up. Without this the
    // hole would land somewhere other than in `plan`.
    effect::srand(99);
    DrawHole(scene.window());

    const gdi::Surface& screen = scene.screen();
    const gdi::Pixel black = gdi::MakePixel(0, 0, 0);
    EXPECT_EQ(screen.pixel(plan.centre.x, plan.centre.y), black);
    // Polyline leaves out the last point of each path; every other point on the screen is drawn.
    int checked = 0;
    for (const CrackPath& crack : plan.cracks) {
        for (int i = 0; i + 1 < CrackPoints; ++i) {
            // A crack can reach 448 pixels from a centre that may lie only 100 from an edge, so
            // some points fall off the screen.
            if (screen.bounds().contains(crack[i].x, crack[i].y)) {
                EXPECT_EQ(screen.pixel(crack[i].x, crack[i].y), black) << crack[i].x << ", " << crack[i].y;
                ++checked;
            }
        }
    }
    // The centre is point 0 of each crack and is counted 8 times, so only a higher count shows
    // that points further out were checked.
    EXPECT_GT(checked, CrackCount);
    // Nothing but black is drawn, and no more than the disc and 8 x 14 segments of at most 32 pixels.
    int blackPixels = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) == black) {
                ++blackPixels;
            } else {
                ASSERT_EQ(screen.pixel(x, y), EffectScreen::DesktopPixel(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(blackPixels, 112);
    EXPECT_LE(blackPixels, 112 + CrackCount * (CrackPoints - 1) * 32);
}

TEST_F(DrawHoleTest, ReleasesWhatItTakes)
{
    SaverSettings.sound = 1;
    SaverSounds[0] = SaverSound{0, ShotImage().data()};
    SaverSounds[1] = SaverSound{0, CrackImage().data()};
    // Counted after the scene exists, so its own objects are on both sides of the comparison.
    // Anything kept by each hole would show up five times over.
    const LiveObjects before = scene.session().live();
    for (int hole = 0; hole < 5; ++hole)
        DrawHole(scene.window());
    EXPECT_EQ(scene.session().live(), before);
}

}  // namespace
