#include "display/sdl_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace display_test {
namespace {

using display::DamageList;
using gdi::Rect;

bool Covered(const std::vector<Rect>& rects, int x, int y)
{
    for (const Rect& r : rects)
        if (r.contains(x, y))
            return true;
    return false;
}

std::int64_t TotalArea(const std::vector<Rect>& rects)
{
    std::int64_t total = 0;
    for (const Rect& r : rects)
        total += std::int64_t(r.width()) * r.height();
    return total;
}

struct DamageCase {
    const char* what;
    std::size_t limit;
    std::vector<Rect> added;
    std::size_t mostRects;
    std::int64_t mostArea;  // what the kept rectangles may add up to at most
    std::int64_t freePixels = 0;
};

// A crack's pieces on 256 x 256, each at most 16 x 16 and touching the next
// corner to corner, down and to the right.
std::vector<Rect> CrackPieces()
{
    std::vector<Rect> rects;
    for (int i = 0; i < 12; ++i)
        rects.push_back(Rect{i * 16, i * 12, i * 16 + 16, i * 12 + 12});
    return rects;
}

// A frame of the wipe on 64 x 48: top and bottom rows, left and right columns.
std::vector<Rect> WipeFrame()
{
    std::vector<Rect> rects;
    for (int i = 0; i < 4; ++i) {
        rects.push_back(Rect{i, i, 64, i + 1});
        rects.push_back(Rect{i, i, i + 1, 48});
        rects.push_back(Rect{64 - i, i, 65 - i, 48});
        rects.push_back(Rect{i, 48 - i, 64, 49 - i});
    }
    return rects;
}

std::vector<Rect> ScatteredPoints()
{
    std::vector<Rect> rects;
    for (int i = 0; i < 40; ++i)
        rects.push_back(Rect{(i * 13) % 64, (i * 7) % 48, (i * 13) % 64 + 1, (i * 7) % 48 + 1});
    return rects;
}

TEST(DamageListTest, KeepsEveryChangedPixelWithinItsLimit)
{
    const DamageCase cases[] = {
        {"disjoint pieces are kept apart", 8, {{0, 0, 4, 4}, {10, 10, 12, 12}, {20, 0, 21, 30}}, 3, 16 + 4 + 30},
        {"a piece inside another adds nothing", 8, {{0, 0, 10, 10}, {2, 2, 5, 5}}, 1, 100},
        {"a piece around others takes their place", 8, {{2, 2, 5, 5}, {6, 6, 7, 7}, {0, 0, 10, 10}}, 1, 100},
        {"empty pieces are ignored", 8, {{5, 5, 5, 9}, {3, 3, 1, 1}}, 0, 0},
        {"rows one under the other become one", 8, {{0, 0, 64, 1}, {1, 1, 64, 2}, {0, 2, 64, 3}}, 1, 192},
        // Joined, they would make a box half of which nothing changed.
        {"a line's pieces, corner to corner, stay apart", 8, {{0, 0, 16, 12}, {16, 12, 32, 24}}, 2, 384},
        // The frame's rows and columns stay thin rather than becoming the whole screen.
        {"a wipe frame", 32, WipeFrame(), 16, 4 * (64 + 48) * 2},
        {"more pieces than the limit", 6, ScatteredPoints(), 6, 64 * 48},
        {"a limit of 0 keeps one", 0, {{0, 0, 1, 1}, {9, 9, 10, 10}}, 1, 100},
        // From shared memory a rectangle costs more than a few pixels: a
        // crack comes as a few boxes instead of a box per piece.
        {"a crack's pieces apart, without free pixels", 128, CrackPieces(), 12, 12 * 16 * 12},
        {"a crack's pieces joined with free pixels", 128, CrackPieces(), 3, 192 * 144, 4096},
        {"free pixels do not join pieces far apart", 128, {{0, 0, 4, 4}, {100, 100, 104, 104}}, 2, 32, 4096},
    };
    for (const DamageCase& c : cases) {
        DamageList damage(c.limit, c.freePixels);
        for (const Rect& r : c.added)
            damage.add(r);
        EXPECT_LE(damage.rects().size(), c.mostRects) << c.what;
        EXPECT_LE(TotalArea(damage.rects()), c.mostArea) << c.what;
        EXPECT_EQ(damage.empty(), damage.rects().empty()) << c.what;
        for (const Rect& r : c.added)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    EXPECT_TRUE(Covered(damage.rects(), x, y)) << c.what << ": (" << x << ", " << y << ") lost";
    }
}

TEST(DamageListTest, ClearForgetsEverything)
{
    DamageList damage;
    damage.add(Rect{0, 0, 3, 3});
    damage.clear();
    EXPECT_TRUE(damage.empty());
    damage.add(Rect{5, 5, 6, 6});
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0], (Rect{5, 5, 6, 6}));
}

}  // namespace
}  // namespace display_test
