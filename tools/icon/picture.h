// The picture of Pockmark's icon: a bullet hole with cracks running out of it
// in a pane of desktop, 32 x 32 pixels in the 16 standard VGA colours.
#pragma once

#include <array>
#include <cstdint>

namespace icon {

constexpr int kSize = 32;

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16-colour palette, in its usual order.
constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

struct Picture {
    // Palette index of each pixel, row by row from the top.
    std::array<std::uint8_t, kSize * kSize> colour{};
    // Pixels where whatever lies under the icon shows through.
    std::array<bool, kSize * kSize> transparent{};

    std::uint8_t at(int x, int y) const { return colour[y * kSize + x]; }
    bool clear(int x, int y) const { return transparent[y * kSize + x]; }
};

// Always the same picture: the cracks come from a fixed-seed generator.
Picture DrawPicture();

}  // namespace icon
