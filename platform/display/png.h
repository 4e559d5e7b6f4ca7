// PNG files: screenshots written with the screen's exact pixels, and
// pictures read for the desktop.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>

namespace display {

// Writes the surface as an 8-bit RGB PNG. On failure nothing is left at path
// and error says why.
bool WritePng(const std::string& path, const gdi::Surface& surface, std::string& error);

// Reads a PNG of any colour type and bit depth as 0x00RRGGBB pixels: 16-bit
// samples are scaled to 8 bits, grey and palette pictures become RGB, and
// transparent pixels are laid over black. A file that is not a PNG, is broken
// or is larger than kMaxPngSide on a side gives nothing, and error says why.
std::optional<gdi::Surface> ReadPng(const std::string& path, std::string& error);

constexpr int kMaxPngSide = 16384;

}  // namespace display
