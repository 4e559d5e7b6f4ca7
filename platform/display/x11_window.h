// Windows of other programs on X11 (xscreensaver's), looked at before SDL
// is handed one: SDL would end the program on a window that is not there.
#pragma once

#include <string>

namespace display {

// Whether the X window with that id exists and is drawable; false with a
// reason when it is not. Without X11 support it cannot tell and says true.
bool X11WindowUsable(unsigned long id, std::string& error);

}  // namespace display
