/*
 * Opens a connection to the default display, asks the server for the window's attributes and turns
 * each failure into a message for the caller.
 */
#include "x11_window.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_connection.h"

#include <cstdio>

namespace display {

namespace {

std::string Hex(unsigned long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

}  // namespace

bool X11WindowUsable(unsigned long id, std::string& error)
{
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        error = "cannot connect to the X display to find the window " + Hex(id);
        return false;
    }
    XWindowAttributes attributes{};
    // Xlib's default error handler ends the process on a bad window id, so the trap must stand
    // before the request.
    X11ErrorTrap trap(display.get());
    Status found = XGetWindowAttributes(display.get(), static_cast<::Window>(id), &attributes);
    if (!found || trap.failed()) {
        error = "there is no X window " + Hex(id) + " to draw into";
        return false;
    }
    // An InputOnly window exists and answers the request, but has no pixels.
    if (attributes.c_class != InputOutput) {
        error = "the X window " + Hex(id) + " cannot be drawn into";
        return false;
    }
    return true;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

bool X11WindowUsable(unsigned long, std::string&) { return true; }

}  // namespace display

#endif  // POCKMARK_HAVE_X11
