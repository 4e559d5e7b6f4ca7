// The pixels of any X drawable of the screen's depth (the root window, a
// pixmap) as a picture. For the x11_*.cpp files only.
#pragma once

#include "../gdi/surface.h"
#include "x11_connection.h"

#include <optional>
#include <string>

namespace display {

// A drawable's size and depth, as the X server gives them.
struct DrawableGeometry {
    int width = 0;
    int height = 0;
    int depth = 0;
};
// Nothing when the drawable is gone.
std::optional<DrawableGeometry> GeometryOf(Display* display, Drawable drawable);

// The drawable's pixels over area (its own coordinates) as 0x00RRGGBB, the top
// left of area at (0, 0); parts of area beyond the drawable are black. Nothing,
// with a reason, when the drawable is gone or the screen is not true colour.
std::optional<gdi::Surface> GrabX11Drawable(Display* display, Drawable drawable, const gdi::Rect& area,
                                            std::string& error);

}  // namespace display
