// COLORREF (0x00BBGGRR) to and from surface pixels (0x00RRGGBB).
#pragma once

#include "surface.h"
#include "win31.h"

namespace gdi {

// What SetPixel and GetPixel give back for a pixel outside the clip region.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr Pixel PixelFromColorRef(COLORREF colour)
{
    return MakePixel(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF));
}

constexpr COLORREF ColorRefFromPixel(Pixel pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace gdi
