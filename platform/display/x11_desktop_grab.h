// The real desktop on X11: the pixels of the root window, read before the
// saver's own window covers them.
#pragma once

#include "../gdi/surface.h"

#include <optional>
#include <string>
#include <thread>

namespace display {

// The root window's pixels over area (root coordinates) as 0x00RRGGBB, the
// top left of area at (0, 0); parts of area beyond the root window are
// black. Nothing, with a reason, when there is no X display (DISPLAY), the
// build has no X11 support, or the screen is not true colour.
std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect& area, std::string& error);

// The root window read on a thread and an X connection of its own while the
// program goes on starting (SDL's video start-up takes about as long), so
// that the desktop is at hand once the program knows where its window goes.
// Made before the saver's window, so the window is never in the picture.
class X11DesktopReader {
public:
    // Starts reading the root window of the display that DISPLAY names,
    // unless SDL_VIDEODRIVER asks for another driver than X11's.
    X11DesktopReader();
    ~X11DesktopReader();
    X11DesktopReader(const X11DesktopReader&) = delete;
    X11DesktopReader& operator=(const X11DesktopReader&) = delete;

    // Once the reading is done, the desktop as GrabX11Desktop(area) gives it
    // (which is asked instead when the reading found nothing).
    std::optional<gdi::Surface> take(const gdi::Rect& area, std::string& error);

private:
    std::thread thread_;
    std::optional<gdi::Surface> root_;
};

}  // namespace display
