// An icon image (RT_ICON) decoded from its device-independent bitmap: the
// colour image and the mask that says where the screen shows through.
#pragma once

#include "surface.h"
#include "win31.h"

#include <optional>
#include <span>
#include <vector>

namespace gdi {

struct IconImage {
    gdi::Surface colour;            // the colour image, 0x00RRGGBB
    std::vector<bool> transparent;  // the mask, row by row from the top

    int width() const { return colour.width(); }
    int height() const { return colour.height(); }
    bool clear(int x, int y) const { return transparent[static_cast<std::size_t>(y) * width() + x]; }
};

// Images of 1, 4 or 8 bits per pixel, uncompressed, up to 256 pixels a side.
// Nothing when the bitmap is of another kind, truncated or malformed; never
// reads past its end.
std::optional<IconImage> DecodeIconImage(std::span<const BYTE> dib);

}  // namespace gdi
