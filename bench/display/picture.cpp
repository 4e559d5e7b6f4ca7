#include "picture.h"

namespace measure {

namespace {

// A share of the screen that a hack at work on the picture moves elsewhere
// within seconds. A "Loading" notice or a fallback pattern moves none, and
// black that a hack lets in (decayscreen's melt) does not count against it.
constexpr double kLeastMoved = 0.002;

}  // namespace

Judgement Judge(const std::uint32_t* pixels, int width, int height, std::size_t rowPixels)
{
    long changed = 0;
    long moved = 0;
    long fromPicture = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * rowPixels + static_cast<std::size_t>(x)] & 0xffffff;
            const bool differs = pixel != DesktopPixel(x, y);
            const bool fromIt = DesktopColour(pixel);
            changed += differs;
            moved += differs && fromIt;
            fromPicture += fromIt;
        }
    const double area = static_cast<double>(width) * height;
    Judgement judgement{changed / area, moved / area, fromPicture / area, false};
    judgement.drew = area > 0 && judgement.moved >= kLeastMoved;
    return judgement;
}

}  // namespace measure
