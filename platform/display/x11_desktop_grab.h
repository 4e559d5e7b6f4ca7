// The real desktop on X11: the pixels of the root window, read before the
// saver's own window covers them.
#pragma once

#include "../gdi/surface.h"
#include "x11_shared_memory.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

struct xcb_connection_t;

namespace display {

// The root window's pixels over area (root coordinates) as 0x00RRGGBB, the
// top left of area at (0, 0); parts of area beyond the root window are
// black. Nothing, with a reason, when there is no X display (DISPLAY), the
// build has no X11 support, or the screen is not true colour.
std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect& area, std::string& error);

// The desktop as read: its picture, and the shared memory that the
// picture's pixels lie in where they were read into such memory (else the
// picture owns them). Declared in this order, the memory outlives the picture.
struct X11Desktop {
    std::unique_ptr<X11SharedMemory> memory;
    gdi::Surface picture;
};

// Makes each pixel 0x00RRGGBB: the desktop as read holds the server's own
// top byte where it was read straight into shared memory.
void ClearTopBytes(gdi::Surface& picture);

struct DisconnectXcb {
    void operator()(xcb_connection_t* connection) const;
};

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
    // (which is asked instead when the reading found nothing), bar the top
    // byte of each pixel (see ClearTopBytes). The root read whole is in
    // shared memory where the system gives it, so that the saver's window
    // can be shown from it as it is. The server, not this process, makes
    // that memory's pages as it writes them, and the top bytes are left for
    // later: the first frame, shown from these pixels as they are, need not
    // wait for this process's first touch of each page, which costs
    // microseconds.
    std::optional<X11Desktop> take(const gdi::Rect& area, std::string& error);

private:
    std::thread thread_;
    // Kept while the reader lives: the server's hold on the shared memory
    // the desktop was read into is then the one that the saver's window
    // takes over, which the server need not map again.
    std::unique_ptr<xcb_connection_t, DisconnectXcb> connection_;
    std::optional<X11Desktop> root_;
};

}  // namespace display
