#include "x11_connection_watch.h"

#ifdef POCKMARK_HAVE_X11

#include <X11/Xlib.h>

#include <cstdlib>
#include <utility>

namespace display {

namespace {

std::function<void()> g_lost;
int (*g_previous)(Display*) = nullptr;

// Xlib ends the program if this returns; lost gets the first word.
int ConnectionBroke(Display*)
{
    if (g_lost)
        g_lost();
    std::_Exit(1);
}

}  // namespace

X11ConnectionWatch::X11ConnectionWatch(std::function<void()> lost)
{
    g_lost = std::move(lost);
    g_previous = XSetIOErrorHandler(&ConnectionBroke);
}

X11ConnectionWatch::~X11ConnectionWatch()
{
    XSetIOErrorHandler(g_previous);
    g_previous = nullptr;
    g_lost = nullptr;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

X11ConnectionWatch::X11ConnectionWatch(std::function<void()>) {}
X11ConnectionWatch::~X11ConnectionWatch() = default;

}  // namespace display

#endif  // POCKMARK_HAVE_X11
