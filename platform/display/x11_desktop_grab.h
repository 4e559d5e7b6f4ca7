// The real desktop on X11: the pixels of the root window, read before the
// saver's own window covers them.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>

namespace display {

// The root window's pixels over area (root coordinates) as 0x00RRGGBB, the
// top left of area at (0, 0); parts of area beyond the root window are
// black. Nothing, with a reason, when there is no X display (DISPLAY), the
// build has no X11 support, or the screen is not true colour.
std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect& area, std::string& error);

}  // namespace display
