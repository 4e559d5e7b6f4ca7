// The desktop under xscreensaver: before it blanks the screen, xscreensaver
// keeps a picture of the desktop on each window it hands to a hack, as a
// pixmap named by the window's _SCREENSAVER_SCREENSHOT property.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>

namespace display {

// The desktop that was under the X window with that id, of the window's size.
// Nothing, with a reason, when the window has no such picture (another
// program's window, an older xscreensaver) or it cannot be read.
std::optional<gdi::Surface> XscreensaverScreenshot(unsigned long window, std::string& error);

}  // namespace display
