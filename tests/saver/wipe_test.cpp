// The wipe: the black frame closing in, then the snapshot uncovered from the
// centre outwards.
#include "effect_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class WipeOnScreen : public testing::TestWithParam<ScreenSize> {
protected:
    EffectScreen scene{GetParam().width, GetParam().height};

    // Pixels that differ from what the test expects, with the first of them.
    template <class Expected>
    std::string Mismatches(Expected expected)
    {
        const gdi::Surface& screen = scene.screen();
        // The count goes up only for pixels that differ, since the second half of the condition is
        // skipped for the others. The first place found, going row by row from the top, is kept,
        // and a full match gives an empty string.
        int count = 0;
        std::string first;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) != expected(x, y) && count++ == 0)
                    first = " first at " + std::to_string(x) + ", " + std::to_string(y);
        return count ? std::to_string(count) + " pixels differ," + first : "";
    }
};

TEST_P(WipeOnScreen, UncoversTheDesktopWithoutItsHoles)
{
    // The snapshot is taken before the holes are drawn, so a restored screen shows the desktop
    // without them.
    scene.paintDesktop();
    scene.takeSnapshot();
    for (int hole = 0; hole < 3; ++hole)
        DrawHole(scene.window());
    // Makes sure the holes changed something, as the comparison after the wipe would otherwise
    // pass even if nothing had been restored.
    ASSERT_NE(Mismatches(EffectScreen::DesktopPixel), "") << "the holes are on the screen";
    // Counted after the snapshot and the holes exist, so that an equal count at the end means the
    // wipe released what it created and kept what was there before.
    const LiveObjects before = scene.session().live();

    BlackOutAndRestore(scene.window());

    EXPECT_EQ(Mismatches(EffectScreen::DesktopPixel), "");
    EXPECT_EQ(scene.session().live(), before);
}

TEST_P(WipeOnScreen, WithoutSnapshotLeavesTheScreenBlack)
{
    scene.paintDesktop();
    // Drops the calls made by painting, so the list taken later starts with the wipe's own GetDC.
    scene.takeCalls();

    BlackOutAndRestore(scene.window());

    EXPECT_EQ(Mismatches([](int, int) { return gdi::MakePixel(0, 0, 0); }), "");
    const std::vector<std::string> names = CallNames(scene.takeCalls());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "GetDC");
    EXPECT_EQ(names.back(), "ReleaseDC");
    // The two ends were checked above. Anything but a fill in between fails, so without a snapshot
    // no memory context may be created and nothing copied.
    for (std::size_t i = 1; i + 1 < names.size(); ++i)
        ASSERT_EQ(names[i], "PatBlt") << "call " << i;
}

// The sizes cover odd and even sides, wide, tall and square screens, and screens of one to three
// pixels, where the halved sizes become 0 or 1.
INSTANTIATE_TEST_SUITE_P(Screens, WipeOnScreen,
                         testing::Values(ScreenSize{640, 480}, ScreenSize{641, 480}, ScreenSize{642, 480},
                                         ScreenSize{642, 640}, ScreenSize{641, 640}, ScreenSize{480, 640},
                                         ScreenSize{300, 300}, ScreenSize{301, 300}, ScreenSize{150, 1000},
                                         ScreenSize{1000, 150}, ScreenSize{1, 1}, ScreenSize{2, 2},
                                         ScreenSize{3, 1}, ScreenSize{1, 3}));

// The operations on screens at least two pixels wider than tall.
struct WipeCounts {
    int width;
    int height;
    // Four fills for each step of the frame, with half the width as the number of steps: 640 gives
    // 320 steps and 1280 fills, and 641 gives the same because the half is truncated.
    std::size_t fills;
    // Each ring moves the left edge out by two pixels from the middle column until it reaches 0 or
    // less. From 320 that takes 160 moves, so 161 rings; from 321 it ends at -1 after 161 moves,
    // so 162 rings.
    std::size_t rings;
    int lastX1;  // the last ring's left and right columns and its top row
    int lastX2;
    // Negative on these screens because the rings grow equally in both directions while the screen
    // is wider than tall: 240 - 320 gives -80.
    int lastY1;
};

void PrintTo(const WipeCounts& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class WipeOperations : public testing::TestWithParam<WipeCounts> {
protected:
    EffectScreen scene{GetParam().width, GetParam().height};

    // Skips the device context at index 0 and takes the next four arguments, which hold the place
    // and size in both PatBlt and BitBlt. They stay texts, so the other overload turns its numbers
    // into texts to match.
    static std::vector<std::string> Rect(const TracedCall& call)
    {
        return std::vector<std::string>(call.args.begin() + 1, call.args.begin() + 5);
    }
    static std::vector<std::string> Rect(int x, int y, int width, int height)
    {
        return {std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height)};
    }
};

TEST_P(WipeOperations, FillsThenCopiesRingByRing)
{
    const WipeCounts c = GetParam();
    scene.paintDesktop();
    scene.takeSnapshot();
    scene.takeCalls();

    BlackOutAndRestore(scene.window());

    const std::vector<TracedCall> calls = scene.takeCalls();
    const std::size_t copies = 4 * c.rings;
    // One GetDC, the fills, two calls to set up the memory context, four copies per ring, then
    // DeleteDC and ReleaseDC. For 640 x 480 that is 1 + 1280 + 2 + 644 + 2 = 1929. It is asserted
    // because the positions used below follow from it.
    ASSERT_EQ(calls.size(), 1 + c.fills + 2 + copies + 2);
    const TracedCall& dc = calls.front();
    EXPECT_EQ(dc.name, "GetDC");
    for (std::size_t i = 1; i <= c.fills; ++i)
        ASSERT_EQ(calls[i].name, "PatBlt") << "call " << i;
    const TracedCall& memory = calls[c.fills + 1];
    EXPECT_EQ(memory.name, "CreateCompatibleDC");
    EXPECT_EQ(memory.args, std::vector<std::string>{dc.result});
    EXPECT_EQ(calls[c.fills + 2].name, "SelectObject");
    // The snapshot is selected into the memory context made just before, which must happen ahead
    // of the first copy that reads from it.
    EXPECT_EQ(calls[c.fills + 2].args[0], memory.result);
    const std::size_t firstCopy = c.fills + 3;
    for (std::size_t i = firstCopy; i < firstCopy + copies; ++i) {
        ASSERT_EQ(calls[i].name, "BitBlt") << "call " << i;
        ASSERT_EQ(calls[i].args.size(), 9u);
        // From the same place of the snapshot.
        ASSERT_EQ(calls[i].args[5], memory.result);
        // Source and target coordinates must be equal, or the desktop would come back shifted.
        ASSERT_EQ(calls[i].args[6], calls[i].args[1]);
        ASSERT_EQ(calls[i].args[7], calls[i].args[2]);
    }
    EXPECT_EQ(calls[firstCopy + copies].name, "DeleteDC");
    EXPECT_EQ(calls[firstCopy + copies].args, std::vector<std::string>{memory.result});
    EXPECT_EQ(calls.back().name, "ReleaseDC");

    const int w = c.width, h = c.height;
    // The first step of the frame: top row, left column, then the right column
    // and the bottom row just outside the screen.
    EXPECT_EQ(Rect(calls[1]), Rect(0, 0, w, 1));
    EXPECT_EQ(Rect(calls[2]), Rect(0, 0, 1, h));
    EXPECT_EQ(Rect(calls[3]), Rect(w, 0, 1, h));
    EXPECT_EQ(Rect(calls[4]), Rect(0, h, w, 1));
    // Its last step.
    const int last = w / 2 - 1;
    // On 640 x 480 the last step is 319, so the bottom row of the frame has moved up to 161. It
    // keeps the full screen width and starts at column 319, leaving the part beyond the right edge
    // to be clipped.
    EXPECT_EQ(Rect(calls[c.fills]), Rect(last, h - last, w, 1));
    // The first ring: empty top and left strips, then the 2 x 2 block at the centre.
    EXPECT_EQ(Rect(calls[firstCopy]), Rect(w / 2, h / 2, 0, 2));
    // The strips have no area in the first ring because its left and right columns are still the
    // same, yet the calls are made and count towards the four per ring.
    EXPECT_EQ(Rect(calls[firstCopy + 1]), Rect(w / 2, h / 2, 2, 0));
    EXPECT_EQ(Rect(calls[firstCopy + 2]), Rect(w / 2, h / 2, 2, 2));
    EXPECT_EQ(Rect(calls[firstCopy + 3]), Rect(w / 2, h / 2, 2, 2));
    // The last ring reaches column 0.
    EXPECT_EQ(Rect(calls[firstCopy + copies - 4]), Rect(c.lastX1, c.lastY1, c.lastX2 - c.lastX1, 2));
}

INSTANTIATE_TEST_SUITE_P(Screens, WipeOperations,
                         testing::Values(WipeCounts{640, 480, 1280, 161, 0, 640, -80},
                                         WipeCounts{641, 480, 1280, 161, 0, 640, -80},
                                         WipeCounts{642, 480, 1284, 162, -1, 643, -82},
                                         WipeCounts{322, 320, 644, 82, -1, 323, -2}));

}  // namespace
