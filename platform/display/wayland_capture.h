// The desktop as the outputs show it, copied through the compositor's screen
// copy (zwlr_screencopy_manager_v1) before the saver's surfaces map, so that
// the saver never sees itself.
#pragma once

#include "../gdi/surface.h"

#include <cstdint>
#include <string>

namespace display {

class WaylandConnection;
class WaylandOutput;

// Whether a screen copy in that wl_shm format can be read.
bool CaptureFormatKnown(std::uint32_t format);
// One row of a screen copy in a known format as the screen's pixels.
void ConvertCapturedRow(const std::uint8_t* row, std::uint32_t format, int width, gdi::Pixel* out);

// Copies what the output shows now, in its device pixels and the right way
// up whatever the compositor's buffer was, into place on the screen (clipped
// to it); false, with the reason, when it cannot be had.
bool CaptureOutput(WaylandConnection& connection, const WaylandOutput& output, gdi::Surface& screen,
                   const gdi::Rect& place, std::string& error);

}  // namespace display
