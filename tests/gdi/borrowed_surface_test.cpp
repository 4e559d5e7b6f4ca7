// A surface on memory that another owns (a window's framebuffer): drawing
// lands in that memory, a copy owns its pixels, a move takes the memory along.
#include "gdi/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BorrowedSurface, DrawsInTheMemoryItWasGiven)
{
    std::vector<gdi::Pixel> memory(4 * 3, 7);
    gdi::Surface surface = gdi::Surface::Borrowing(4, 3, memory.data());
    EXPECT_TRUE(surface.borrowed());
    surface.fill(gdi::Rect{1, 1, 3, 2}, 9);
    surface.setPixel(0, 2, 5);
    EXPECT_EQ(memory, (std::vector<gdi::Pixel>{7, 7, 7, 7, 7, 9, 9, 7, 5, 7, 7, 7}));
}

TEST(BorrowedSurface, ACopyOwnsItsPixelsAndAMoveTakesTheMemoryAlong)
{
    std::vector<gdi::Pixel> memory(2 * 2, 1);
    gdi::Surface surface = gdi::Surface::Borrowing(2, 2, memory.data());
    gdi::Surface copy = surface;
    EXPECT_FALSE(copy.borrowed());
    EXPECT_TRUE(copy == surface);
    copy.setPixel(0, 0, 3);
    EXPECT_EQ(memory[0], 1u);

    gdi::Surface moved = std::move(surface);
    EXPECT_TRUE(moved.borrowed());
    moved.setPixel(1, 1, 4);
    EXPECT_EQ(memory[3], 4u);

    gdi::Surface owned(2, 2, 6);
    owned = moved;
    EXPECT_FALSE(owned.borrowed());
    EXPECT_EQ(owned.pixel(1, 1), 4u);
    owned.setPixel(1, 1, 8);
    EXPECT_EQ(memory[3], 4u);
}

}  // namespace
