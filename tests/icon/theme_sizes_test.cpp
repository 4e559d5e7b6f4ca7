// The icon at the icon theme's sizes: whole steps of the 32 x 32 original,
// centred where no step fits, and a halving that keeps the one-pixel cracks.
#include "picture.h"
#include "theme_sizes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using icon::kPalette;
using icon::kSize;
using icon::Picture;
using icon::ThemePixel;

constexpr std::uint8_t kBlack = 0, kTeal = 6, kWhite = 15;

bool Same(const icon::Pixel& a, const icon::Pixel& b)
{
    if (a.clear || b.clear)
        return a.clear == b.clear;
    return a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b;
}

icon::Pixel Original(const Picture& picture, int x, int y)
{
    if (picture.clear(x, y))
        return {{0, 0, 0}, true};
    return {kPalette[picture.at(x, y)], false};
}

// A picture all clear but for the pixels set on it.
Picture ClearPicture()
{
    Picture picture;
    picture.transparent.fill(true);
    return picture;
}

void Set(Picture& picture, int x, int y, std::uint8_t colour)
{
    picture.colour[y * kSize + x] = colour;
    picture.transparent[y * kSize + x] = false;
}

struct Step {
    int size;
    int step;    // picture pixels become step x step blocks
    int margin;  // clear border around the picture
};

class WholeSteps : public testing::TestWithParam<Step> {};

TEST_P(WholeSteps, EveryPixelIsABlockOfTheOriginalInsideAClearBorder)
{
    const Step c = GetParam();
    const Picture picture = icon::DrawPicture();
    int wrong = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            int px = x - c.margin, py = y - c.margin;
            bool inside = px >= 0 && py >= 0 && px < kSize * c.step && py < kSize * c.step;
            icon::Pixel want = inside ? Original(picture, px / c.step, py / c.step) : icon::Pixel{{0, 0, 0}, true};
            if (!Same(ThemePixel(picture, c.size, x, y), want))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "at " << c.size << " x " << c.size;
}

INSTANTIATE_TEST_SUITE_P(Icon, WholeSteps,
                         testing::Values(Step{32, 1, 0}, Step{48, 1, 8}, Step{64, 2, 0}, Step{128, 4, 0},
                                         Step{256, 8, 0}),
                         [](const testing::TestParamInfo<Step>& info) {
                             return "Size" + std::to_string(info.param.size);
                         });

struct Block {
    const char* what;
    std::array<int, 4> pixels;  // top left, top right, bottom left, bottom right; -1 clear
    int colour;                 // the halved pixel; -1 clear
};

class IconHalved : public testing::TestWithParam<Block> {};

TEST_P(IconHalved, ABlockOfFourBecomesOnePixel)
{
    const Block c = GetParam();
    Picture picture = ClearPicture();
    // The block at halved (3, 5): picture pixels (6..7, 10..11).
    for (int i = 0; i < 4; ++i)
        if (c.pixels[i] >= 0)
            Set(picture, 6 + i % 2, 10 + i / 2, static_cast<std::uint8_t>(c.pixels[i]));
    icon::Pixel want = c.colour < 0 ? icon::Pixel{{0, 0, 0}, true} : icon::Pixel{kPalette[c.colour], false};
    EXPECT_TRUE(Same(ThemePixel(picture, 16, 3, 5), want)) << c.what;
    // Its neighbours stay clear.
    EXPECT_TRUE(ThemePixel(picture, 16, 2, 5).clear && ThemePixel(picture, 16, 4, 5).clear &&
                ThemePixel(picture, 16, 3, 4).clear && ThemePixel(picture, 16, 3, 6).clear)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Icon, IconHalved,
                         testing::Values(Block{"a crack across the block", {kBlack, kTeal, kTeal, kBlack}, kBlack},
                                         Block{"a crack along its top", {kBlack, kBlack, kWhite, kWhite}, kBlack},
                                         Block{"one black pixel in teal", {kTeal, kBlack, kTeal, kTeal}, kTeal},
                                         Block{"a tie goes to the top left", {kWhite, kTeal, kTeal, kWhite}, kWhite},
                                         Block{"mostly clear", {-1, kTeal, -1, -1}, -1},
                                         Block{"a clear top left, teal beside it", {-1, kTeal, kTeal, kWhite}, kTeal}));

// 22 and 24 are the halved picture on a clear square, centred.
TEST(IconHalved, SmallSizesCentreTheHalvedPicture)
{
    const Picture picture = icon::DrawPicture();
    for (int size : {22, 24}) {
        int margin = (size - 16) / 2;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int hx = x - margin, hy = y - margin;
                bool inside = hx >= 0 && hy >= 0 && hx < 16 && hy < 16;
                icon::Pixel want = inside ? ThemePixel(picture, 16, hx, hy) : icon::Pixel{{0, 0, 0}, true};
                if (!Same(ThemePixel(picture, size, x, y), want))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "at " << size << " x " << size;
    }
    // The hole's centre (14, 15) stays black, and the pane's clear corner clear.
    EXPECT_TRUE(Same(ThemePixel(picture, 16, 7, 7), {kPalette[kBlack], false}));
    EXPECT_TRUE(ThemePixel(picture, 16, 0, 0).clear);
}

}  // namespace
