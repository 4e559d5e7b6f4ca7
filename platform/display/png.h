// PNG files: screenshots written with the screen's exact pixels, and
// pictures read for the desktop.
#pragma once

#include "../gdi/surface.h"

#include <cstdint>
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

// The same for the top left maxWidth x maxHeight of the picture (less where it
// is smaller): only that part is held in memory, and the rows below it are not
// decoded unless the file is interlaced, so a large picture costs no more than
// the part that is kept.
std::optional<gdi::Surface> ReadPngPart(const std::string& path, int maxWidth, int maxHeight, std::string& error);

constexpr int kMaxPngSide = 16384;
// A picture file is a regular file of at most this size, opened without
// waiting, so that a FIFO cannot hang the start.
constexpr std::uint64_t kMaxPngBytes = 1024u * 1024 * 1024;

}  // namespace display
