// The floor client's hole: as many pixels as a hole of the saver, each once,
// and only those on the screen when it is placed near an edge.
#include "hole_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Expands each span into the pixels from x up to but not including x + width. A set drops repeats,
// so overlapping spans show only when its size is compared with the summed widths.
std::set<std::pair<int, int>> Pixels(const std::vector<measure::Span>& spans)
{
    std::set<std::pair<int, int>> pixels;
    for (const measure::Span& span : spans)
        for (int x = span.x; x < span.x + span.width; ++x)
            pixels.insert({x, span.y});
    return pixels;
}

TEST(FloorHole, HoldsAHolesPixelsEachOnceInRowOrder)
{
    const std::vector<measure::Span> shape = measure::HoleShape();
    int total = 0;
    for (size_t i = 0; i < shape.size(); ++i) {
        total += shape[i].width;
        EXPECT_LE(std::abs(shape[i].y), measure::kHoleReach);
        EXPECT_LE(std::max(std::abs(shape[i].x), std::abs(shape[i].x + shape[i].width)), measure::kHoleReach);
        if (i) {
            // Later spans lie further down or further right, never touching.
            const measure::Span& before = shape[i - 1];
            // Within a row the comparison is strict: after a span at x 0 of width 3, the next may
            // start at 4 but not at 3, where the two should have been one span.
            EXPECT_TRUE(before.y < shape[i].y || before.x + before.width < shape[i].x) << "span " << i;
        }
    }
    EXPECT_EQ(total, measure::kHolePixels);
    EXPECT_EQ(Pixels(shape).size(), static_cast<size_t>(measure::kHolePixels));
}

struct Placement {
    int x, y;
};

class FloorHolePlacement : public testing::TestWithParam<Placement> {};

TEST_P(FloorHolePlacement, KeepsExactlyThePixelsOnTheScreen)
{
    constexpr int kWidth = 1000, kHeight = 700;
    const std::vector<measure::Span> shape = measure::HoleShape();
    std::vector<measure::Span> placed;
    measure::PlaceHole(shape, GetParam().x, GetParam().y, kWidth, kHeight, placed);
    std::set<std::pair<int, int>> expected;
    // Clips pixel by pixel, as a plain reference for the span arithmetic in PlaceHole.
    for (const auto& [x, y] : Pixels(shape))
        if (x + GetParam().x >= 0 && x + GetParam().x < kWidth && y + GetParam().y >= 0 && y + GetParam().y < kHeight)
            expected.insert({x + GetParam().x, y + GetParam().y});
    EXPECT_EQ(Pixels(placed), expected);
    // The sets would match even if a pixel were placed twice; the summed widths would not.
    int total = 0;
    for (const measure::Span& span : placed)
        total += span.width;
    EXPECT_EQ(total, static_cast<int>(expected.size()));
}

// At 0, 0 only offsets of zero or more stay, at 999, 699 only those of zero or less. At x -300 a
// pixel needs an offset of at least 300, so a smaller reach must leave nothing.
INSTANTIATE_TEST_SUITE_P(Edges, FloorHolePlacement,
                         testing::Values(Placement{500, 350}, Placement{0, 0}, Placement{999, 699}, Placement{-300, 350},
                                         Placement{500, 1200}));

}  // namespace
