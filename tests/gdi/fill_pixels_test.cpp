// A run of pixels set to one value, by memset where the value allows it and
// pixel by pixel otherwise: the same pixels either way, and none outside the run.
#include "gdi/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FillPixels, SetsTheRunAndNothingBesideIt)
{
    constexpr gdi::Pixel kBefore = 0x00ABCDEF;
    struct Case {
        gdi::Pixel value;
        int first;
        int count;
    };
    const Case cases[] = {
        {0x00000000, 3, 17},  // black: memset
        {0x01010101, 0, 40},  // four alike bytes: memset
        {0x00FFFFFF, 5, 9},   // white's top byte differs: one by one
        {0x00808080, 1, 1},
        {0x12345678, 7, 30},
        {0x00000000, 4, 0},   // nothing
        {0x00FFFFFF, 4, -3},  // a negative count is nothing, not a huge one
    };
    for (const Case& c : cases) {
        std::vector<gdi::Pixel> pixels(48, kBefore);
        gdi::FillPixels(pixels.data() + c.first, c.count, c.value);
        for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
            bool inside = i >= c.first && i < c.first + c.count;
            EXPECT_EQ(pixels[i], inside ? c.value : kBefore) << "value " << std::hex << c.value << std::dec
                                                             << ", run " << c.first << "+" << c.count << ", pixel " << i;
        }
    }
}

}  // namespace
