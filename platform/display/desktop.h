// The desktop picture that the saver shoots at when there is no real desktop
// to grab: a PNG given by POCKMARK_DESKTOP, or one drawn here.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>

namespace display {

// A Windows 3.1 desktop of any size: the desktop colour with Program Manager
// open on it, its Main group open and the other groups as icons. The same
// size always gives the same pixels.
gdi::Surface DefaultDesktop(int width, int height);

// The PNG at path, pixel for pixel from the top left of a width x height
// picture: cropped where it is larger, black where it is smaller.
std::optional<gdi::Surface> LoadDesktopPicture(const std::string& path, int width, int height, std::string& error);

}  // namespace display
