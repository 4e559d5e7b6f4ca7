// The picture for xscreensaver's window from xscreensaver's own image loader
// (xscreensaver-getimage), which follows the user's image settings: a picture
// from the user's folder of images, a frame of video, or the desktop where
// the user allows it.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>

namespace display {

// How long the loader may take before its picture is given up on.
constexpr int kLoaderPatienceMs = 15000;

// The picture that the loader at path puts on a pixmap of the size and depth
// of the X window with that id, run as `path WINDOW PIXMAP`. Nothing, with a
// reason, when the window cannot be read, the loader cannot be started, fails
// or takes longer than patienceMs.
std::optional<gdi::Surface> LoadedImage(unsigned long window, const std::string& path, std::string& error,
                                        int patienceMs = kLoaderPatienceMs);

}  // namespace display
