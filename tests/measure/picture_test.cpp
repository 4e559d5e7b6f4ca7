// The check that a hack drew with the desktop picture: a screen of its work
// passes, the picture untouched or a fallback of its own does not.
#include "picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 200;

struct Screen {
    const char* name;
    std::function<std::uint32_t(int, int)> pixel;
    bool drew;
};

class PeerCheck : public testing::TestWithParam<Screen> {};

TEST_P(PeerCheck, TellsWorkOnThePictureFromAFallback)
{
    // A row a little longer than the screen, as an X image's may be.
    constexpr std::size_t kRow = kWidth + 8;
    std::vector<std::uint32_t> pixels(kRow * kHeight, 0xffffffff);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kRow + static_cast<std::size_t>(x)] = GetParam().pixel(x, y);
    const measure::Judgement judgement = measure::Judge(pixels.data(), kWidth, kHeight, kRow);
    EXPECT_EQ(judgement.drew, GetParam().drew) << "changed " << judgement.changed << ", moved " << judgement.moved
                                              << ", from the picture " << judgement.fromPicture;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PeerCheck,
    testing::Values(
        Screen{"untouched", [](int x, int y) { return measure::DesktopPixel(x, y); }, false},
        // A melt: every column slid down by its own amount.
        Screen{"melted", [](int x, int y) { return measure::DesktopPixel(x, std::max(0, y - x % 7)); }, true},
        // A lens that magnifies a disc in the middle.
        Screen{"lens",
               [](int x, int y) {
                   const int dx = x - 160, dy = y - 100;
                   return dx * dx + dy * dy < 60 * 60 ? measure::DesktopPixel(160 + dx / 2, 100 + dy / 2) : measure::DesktopPixel(x, y);
               },
               true},
        // A notice in white on black.
        Screen{"loading", [](int x, int y) { return (y / 10 == 10 && x / 4 % 2) ? 0xffffffu : 0u; }, false},
        // A white notice over the picture, which stays as it was around it.
        Screen{"notice on the picture",
               [](int x, int y) { return (y / 10 == 10 && x / 4 % 2 && x > 100 && x < 200) ? 0xffffffu : measure::DesktopPixel(x, y); },
               false},
        // A grey checkerboard.
        Screen{"checkerboard", [](int x, int y) { return ((x / 16 + y / 16) % 2) ? 0x808080u : 0xc0c0c0u; }, false},
        // Most of the picture, with a notice drawn over a fifth of it.
        Screen{"black over a fifth", [](int x, int y) { return y < kHeight / 5 ? 0u : measure::DesktopPixel(x, y); }, false},
        // The picture slid down a third, black coming in above it.
        Screen{"melted under black", [](int x, int y) { return y < kHeight / 3 ? 0u : measure::DesktopPixel(x, y - kHeight / 3); }, true}),
    [](const testing::TestParamInfo<Screen>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

}  // namespace
