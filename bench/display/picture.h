// The desktop picture of a measuring run: colours that none of the fallbacks
// of xscreensaver's image hacks use (no black, white or grey), laid out so
// that a pixel moved from elsewhere differs from the one it covers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace measure {

// The picture's pixel at (x, y), as 0x00RRGGBB.
inline std::uint32_t DesktopPixel(int x, int y)
{
    const std::uint32_t red = 0x80 + static_cast<std::uint32_t>(x % 256) / 2;
    const std::uint32_t green = 0x80 + static_cast<std::uint32_t>(y % 256) / 2;
    const std::uint32_t blue = ((x / 64 + y / 64) % 2) ? 0x40 : 0x20;
    return red << 16 | green << 8 | blue;
}

// Whether a pixel has one of the picture's colours (wherever it came from).
inline bool DesktopColour(std::uint32_t pixel)
{
    const std::uint32_t red = pixel >> 16 & 0xff;
    const std::uint32_t green = pixel >> 8 & 0xff;
    const std::uint32_t blue = pixel & 0xff;
    return red >= 0x80 && green >= 0x80 && (blue == 0x40 || blue == 0x20);
}

// What a screenshot shows of a hack's work on the picture.
struct Judgement {
    double changed;      // share of pixels that differ from the picture
    double moved;        // share of those that have a colour of the picture
    double fromPicture;  // share of pixels in the picture's colours
    bool drew;           // the hack has moved pixels of the picture
};

// rowPixels is the distance from one row to the next, in pixels.
Judgement Judge(const std::uint32_t* pixels, int width, int height, std::size_t rowPixels);

}  // namespace measure
