// An own connection to the X server, apart from SDL's, and a trap for the
// protocol errors made on it. For the x11_*.cpp files only.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace display {

struct CloseX11Display {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using X11DisplayPtr = std::unique_ptr<Display, CloseX11Display>;

// While it lives, a protocol error is noted instead of ending the program
// (Xlib's default). Only one may live at a time.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display) : display_(display)
    {
        XSync(display_, False);
        failed_ = false;
        previous_ = XSetErrorHandler(&X11ErrorTrap::note);
    }
    ~X11ErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Whether a request made so far failed.
    bool failed()
    {
        XSync(display_, False);
        return failed_;
    }

private:
    static int note(Display*, XErrorEvent*)
    {
        failed_ = true;
        return 0;
    }

    static inline bool failed_ = false;
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace display
