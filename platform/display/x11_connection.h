// An own connection to the X server, apart from SDL's, and what becomes of
// the protocol errors that the server sends on any of the program's
// connections. For the x11_*.cpp files only.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace display {

struct CloseX11Display {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using X11DisplayPtr = std::unique_ptr<Display, CloseX11Display>;

// While it lives, a request refused on display and read by this thread is
// noted here, for failed(). Traps nest: the innermost one on the display
// takes the error. An error no trap waits for goes to X11Refused().
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Whether a request made so far failed.
    bool failed();

    // Notes the error in the innermost trap of this thread on display; false when none waits for it.
    static bool Take(Display* display);

private:
    Display* display_;
    X11ErrorTrap* outer_;
    bool failed_ = false;
    // Set when no process-wide handler was in force, so that this trap put
    // X11Refused() in place itself, for its own life.
    bool installed_ = false;
    XErrorHandler previous_ = nullptr;
};

// The program's one handler of refused requests, for every connection: a
// trap's error is noted there; BadWindow or BadDrawable naming the watched
// window (the one being drawn in, gone) calls its loss; any other error,
// typically about another client's window, is written once to standard
// error and otherwise ignored. It never ends the program as Xlib's own does.
int X11Refused(Display* display, XErrorEvent* error);

// While on, X11Refused() is Xlib's handler for the whole process (see
// X11ErrorHandler in x11_connection_watch.h), and traps leave it in place.
void SetX11RefusedInForce(bool on);

// Sends the requests that Xlib holds back, without reading what the server
// sent meanwhile, as XFlush does too (a read that mostly finds nothing).
void SendX11Requests(Display* display);

// The window whose BadWindow or BadDrawable means that the display went
// away, and what that calls; 0 and null for none.
void WatchX11Window(unsigned long window, void (*gone)());

// Notes a window of the program's own that it is about to destroy. SDL
// wakes its waiting loop with an event sent to a window, on a second
// connection of its own: one sent as the window goes is refused with
// BadWindow, and that refusal is SDL's business, not worth telling.
void NoteX11WindowGoing(unsigned long window);

}  // namespace display
