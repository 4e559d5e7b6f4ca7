#include "display/sdl_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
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

// The pixels that the rectangles cover, each counted once.
std::int64_t UnionArea(const std::vector<Rect>& rects)
{
    std::set<std::pair<int, int>> pixels;
    for (const Rect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.insert({x, y});
    return static_cast<std::int64_t>(pixels.size());
}

struct DamageCase {
    const char* what;
    std::size_t limit;
    std::vector<Rect> added;
    std::size_t mostRects;
    std::int64_t mostArea;  // what the kept rectangles may add up to at most
    bool exact = true;      // they hold no pixel that was not added
};

bool Added(const std::vector<Rect>& added, int x, int y) { return Covered(added, x, y); }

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

// Columns of the restore, two pixels wide and side by side, and its rows across them.
std::vector<Rect> RestoreRing()
{
    std::vector<Rect> rects;
    for (int i = 0; i < 8; ++i) {
        rects.push_back(Rect{30 - 2 * i, 20 - 2 * i, 32 - 2 * i, 28 + 2 * i});
        rects.push_back(Rect{32 + 2 * i, 20 - 2 * i, 34 + 2 * i, 30 + 2 * i});
        rects.push_back(Rect{30 - 2 * i, 20 - 2 * i, 32 + 2 * i, 22 - 2 * i});
    }
    return rects;
}

TEST(DamageListTest, KeepsEveryChangedPixelWithinItsLimit)
{
    const DamageCase cases[] = {
        {"disjoint pieces are kept apart", 8, {{0, 0, 4, 4}, {10, 10, 12, 12}, {20, 0, 21, 30}}, 3, 16 + 4 + 30},
        {"a piece inside another adds nothing", 8, {{0, 0, 10, 10}, {2, 2, 5, 5}}, 1, 100},
        {"a piece around others takes their place", 8, {{2, 2, 5, 5}, {6, 6, 7, 7}, {0, 0, 10, 10}}, 1, 100},
        {"empty pieces are ignored", 8, {{5, 5, 5, 9}, {3, 3, 1, 1}}, 0, 0},
        {"rows one under the other become one", 8, {{0, 0, 64, 1}, {0, 1, 64, 2}, {0, 2, 64, 3}}, 1, 192},
        {"rows that overlap keep their own columns", 8, {{0, 0, 64, 1}, {1, 1, 64, 2}, {0, 2, 64, 3}}, 3, 191},
        // Joined, they would make a box half of which nothing changed.
        {"a line's pieces, corner to corner, stay apart", 8, {{0, 0, 16, 12}, {16, 12, 32, 24}}, 2, 384},
        {"a crack's pieces stay apart", 128, CrackPieces(), 12, 12 * 16 * 12},
        // The frame's rows and columns stay thin rather than becoming the whole screen.
        {"a wipe frame", 32, WipeFrame(), 16, 4 * 65 + 41 * 8 + 3 * 65 + 64},
        // 960 pixels in all.
        {"the restore's columns side by side", 128, RestoreRing(), 24, 960},
        {"more pieces than the limit", 6, ScatteredPoints(), 6, 64 * 48, false},
        {"a limit of 0 keeps one", 0, {{0, 0, 1, 1}, {9, 9, 10, 10}}, 1, 100, false},
        {"pieces side by side in one row become one", 8, {{0, 5, 4, 6}, {4, 5, 9, 6}, {9, 5, 10, 6}}, 1, 10},
    };
    for (const DamageCase& c : cases) {
        DamageList damage(c.limit);
        for (const Rect& r : c.added)
            damage.add(r);
        const std::vector<Rect>& rects = damage.rects();
        EXPECT_LE(rects.size(), c.mostRects) << c.what;
        EXPECT_LE(UnionArea(rects), c.mostArea) << c.what;
        EXPECT_EQ(damage.empty(), rects.empty()) << c.what;
        for (const Rect& r : c.added)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    EXPECT_TRUE(Covered(rects, x, y)) << c.what << ": (" << x << ", " << y << ") lost";
        for (std::size_t i = 0; i < rects.size() && c.exact; ++i) {
            for (int y = rects[i].top; y < rects[i].bottom; ++y)
                for (int x = rects[i].left; x < rects[i].right; ++x)
                    EXPECT_TRUE(Added(c.added, x, y)) << c.what << ": (" << x << ", " << y << ") never added";
        }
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
