#include "x11_connection_watch.h"

#ifdef POCKMARK_HAVE_X11

#include <X11/Xlib.h>

#include <cstdlib>
#include <utility>

namespace display {

namespace {

std::function<void()> g_lost;
int (*g_previousBroken)(Display*) = nullptr;
int (*g_previousRefused)(Display*, XErrorEvent*) = nullptr;

[[noreturn]] void Lost()
{
    if (g_lost)
        g_lost();
    std::_Exit(1);
}

// Xlib ends the program if this returns.
int ConnectionBroke(Display*) { Lost(); }

int RequestRefused(Display* display, XErrorEvent* error)
{
    switch (error->error_code) {
    case BadWindow:  // the window, or the drawable behind it, is gone
    case BadDrawable:
        Lost();
    default:  // not ours to judge
        return g_previousRefused ? g_previousRefused(display, error) : 0;
    }
}

}  // namespace

X11ConnectionWatch::X11ConnectionWatch(std::function<void()> lost)
{
    g_lost = std::move(lost);
    g_previousBroken = XSetIOErrorHandler(&ConnectionBroke);
    g_previousRefused = XSetErrorHandler(&RequestRefused);
}

X11ConnectionWatch::~X11ConnectionWatch()
{
    XSetErrorHandler(g_previousRefused);
    XSetIOErrorHandler(g_previousBroken);
    g_previousRefused = nullptr;
    g_previousBroken = nullptr;
    g_lost = nullptr;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

X11ConnectionWatch::X11ConnectionWatch(std::function<void()>) {}
X11ConnectionWatch::~X11ConnectionWatch() = default;

}  // namespace display

#endif  // POCKMARK_HAVE_X11
