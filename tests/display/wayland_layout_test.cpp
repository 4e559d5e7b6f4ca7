// The outputs' parts of the saver's screen: the logical layout, one saver
// pixel per device pixel.
#include "display/wayland_layout.h"

#include <gtest/gtest.h>

namespace {

using display::OutputPlace;
using display::ScreenLayout;
using gdi::Rect;

// Builds screens from output rectangles in logical coordinates, each with a scale, and checks the
// screen's size and each output's place in device pixels.
TEST(WaylandLayout, TwoOutputsSideBySideMakeOneScreen)
{
    std::vector<OutputPlace> outputs{{Rect{0, 0, 1280, 720}, 1}, {Rect{1280, 0, 2560, 720}, 1}};
    ScreenLayout layout(outputs);
    EXPECT_EQ(layout.width(), 2560);
    EXPECT_EQ(layout.height(), 720);
    EXPECT_EQ(layout.place(outputs[1]), (Rect{1280, 0, 2560, 720}));
}

TEST(WaylandLayout, AScaleTwoOutputGetsItsFullResolution)
{
    std::vector<OutputPlace> outputs{{Rect{0, 0, 960, 540}, 2}};
    ScreenLayout layout(outputs);
    // The edges are multiplied by the scale: 960 * 2 = 1920 and 540 * 2 = 1080.
    EXPECT_EQ(layout.place(outputs[0]), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(layout.width(), 1920);
}

TEST(WaylandLayout, TheTopLeftmostOutputIsTheOrigin)
{
    std::vector<OutputPlace> outputs{{Rect{0, 0, 800, 600}, 1}, {Rect{-1024, -168, 0, 600}, 1}};
    ScreenLayout layout(outputs);
    EXPECT_EQ(layout.place(outputs[1]), (Rect{0, 0, 1024, 768}));
    // The least left and top edges, -1024 and -168, move to 0, so this output shifts by the same
    // amounts: its right edge is 800 + 1024 = 1824.
    EXPECT_EQ(layout.place(outputs[0]), (Rect{1024, 168, 1824, 768}));
    EXPECT_EQ(layout.width(), 1824);
    EXPECT_EQ(layout.height(), 768);
}

TEST(WaylandLayout, OutputsWithoutAreaAreLeftOut)
{
    ScreenLayout none({{Rect{5, 5, 5, 5}, 1}});
    EXPECT_EQ(none.width(), 0);
    ScreenLayout one({{Rect{100, 50, 740, 530}, 1}, {Rect{0, 0, 0, 0}, 1}});
    // 740 - 100. Had the empty rectangle at 0, 0 counted, the width would be 740.
    EXPECT_EQ(one.width(), 640);
    EXPECT_EQ(one.height(), 480);
}

TEST(WaylandLayout, AnOutputThatComesLaterIsPlacedBeyondTheScreen)
{
    ScreenLayout layout({{Rect{0, 0, 1280, 720}, 1}});
    // place also accepts an output that was not in the list the layout was built from.
    EXPECT_EQ(layout.place({Rect{1280, 0, 2560, 720}, 1}), (Rect{1280, 0, 2560, 720}));
}

}  // namespace
