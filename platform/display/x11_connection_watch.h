// What the program makes of the X server's errors: only the loss of the
// display ends it (the connection breaks, or the window being drawn in is
// destroyed). A request refused about anything else, another client's window
// above all, is said once and ignored.
#pragma once

#include <functional>

namespace display {

// While it lives, a request refused on any of the program's X connections,
// that no X11ErrorTrap waits for, is written once to standard error and
// otherwise ignored, instead of ending the program as Xlib's own handler
// and SDL's do. Made before SDL's video starts, so that SDL's handler,
// which takes over then, hands each error on to this one. Only one may
// live at a time. Without X11 support it does nothing.
class X11ErrorHandler {
public:
    X11ErrorHandler();
    ~X11ErrorHandler();
    X11ErrorHandler(const X11ErrorHandler&) = delete;
    X11ErrorHandler& operator=(const X11ErrorHandler&) = delete;
};

// While one of these lives, a broken connection to the X server, or a
// request refused because window (the one drawn in) is gone, calls lost
// (which is expected to end the program) instead of Xlib's own message and
// exit; if lost returns, the program ends with exit code 1. Only one may
// live at a time. Without X11 support it does nothing.
class X11ConnectionWatch {
public:
    X11ConnectionWatch(unsigned long window, std::function<void()> lost);
    ~X11ConnectionWatch();
    X11ConnectionWatch(const X11ConnectionWatch&) = delete;
    X11ConnectionWatch& operator=(const X11ConnectionWatch&) = delete;
};

}  // namespace display
