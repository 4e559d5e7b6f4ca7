#include "theme_sizes.h"

#include <array>

namespace icon {

namespace {

constexpr Pixel kClear{{0, 0, 0}, true};

// The halved picture's pixel (x, y), 0 to 15: black when at least half of its
// 2 x 2 block shows black (a one-pixel crack covers two of the four), else the
// colour that most of the block shows, the first from the top left on a tie;
// clear when most of the block is.
Pixel HalvedPixel(const Picture& picture, int x, int y)
{
    std::array<int, 4> counts{};
    std::array<std::uint8_t, 4> colours{};
    std::array<bool, 4> clears{};
    for (int i = 0; i < 4; ++i) {
        int px = 2 * x + i % 2;
        int py = 2 * y + i / 2;
        clears[i] = picture.clear(px, py);
        colours[i] = picture.at(px, py);
    }
    int black = 0;
    for (int i = 0; i < 4; ++i) {
        black += !clears[i] && colours[i] == 0;
        for (int j = 0; j < 4; ++j)
            counts[i] += clears[j] == clears[i] && (clears[i] || colours[j] == colours[i]);
    }
    if (black >= 2)
        return {kPalette[0], false};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (counts[i] > counts[best])
            best = i;
    if (clears[best])
        return kClear;
    return {kPalette[colours[best]], false};
}

}  // namespace

Pixel ThemePixel(const Picture& picture, int size, int x, int y)
{
    bool halved = size < kSize;
    int step = halved ? 1 : size / kSize;
    int drawn = halved ? kSize / 2 : kSize * step;
    int margin = (size - drawn) / 2;
    int px = x - margin;
    int py = y - margin;
    if (px < 0 || py < 0 || px >= drawn || py >= drawn)
        return kClear;
    if (halved)
        return HalvedPixel(picture, px, py);
    px /= step;
    py /= step;
    if (picture.clear(px, py))
        return kClear;
    return {kPalette[picture.at(px, py)], false};
}

}  // namespace icon
