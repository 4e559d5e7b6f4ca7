// The icon at the sizes of the desktop's icon theme. The 32 x 32 picture is
// the original; the others are it scaled by whole steps, so that its pixels
// stay sharp, and centred on a clear square where no step fits exactly.
#pragma once

#include "picture.h"

#include <array>

namespace icon {

constexpr std::array<int, 8> kThemeSizes{16, 22, 24, 32, 48, 64, 128, 256};

struct Pixel {
    Rgb colour;  // black where clear
    bool clear;
};

// One pixel of the picture drawn size x size (16 to 4096). From 32 up each
// pixel of the picture becomes a block of size / 32 pixels a side; below 32
// each 2 x 2 block of the picture becomes one pixel, black where the block
// holds black (so that the hole's one-pixel cracks stay), else the block's
// top-left pixel, clear only where the whole block is.
Pixel ThemePixel(const Picture& picture, int size, int x, int y);

}  // namespace icon
