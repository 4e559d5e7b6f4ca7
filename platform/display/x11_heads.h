// The parts of the X screen that monitors show, as the X server itself tells
// them: SDL asks RandR, which on a Xinerama server may name only one head.
#pragma once

#include "../gdi/surface.h"

#include <vector>

namespace display {

// The whole root window and every head that Xinerama reports, in root
// coordinates. Empty without an X display or X11 support.
std::vector<gdi::Rect> X11Heads();

}  // namespace display
