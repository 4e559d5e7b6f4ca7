// What happens when the X server goes away under the program: the connection
// breaks, or the window being drawn in is destroyed.
#pragma once

#include <functional>

namespace display {

// While one of these lives, a broken connection to the X server, or a
// request refused because its window or drawable is gone, calls lost (which
// is expected to end the program) instead of Xlib's own message and exit;
// if lost returns, the program ends with exit code 1. Other protocol errors
// go where they went before. Only one may live at a time. Without X11
// support it does nothing.
class X11ConnectionWatch {
public:
    explicit X11ConnectionWatch(std::function<void()> lost);
    ~X11ConnectionWatch();
    X11ConnectionWatch(const X11ConnectionWatch&) = delete;
    X11ConnectionWatch& operator=(const X11ConnectionWatch&) = delete;
};

}  // namespace display
