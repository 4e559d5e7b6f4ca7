/*
 * Puts process-wide Xlib handlers in place for the life of two objects and restores the earlier
 * ones afterwards. A broken connection, through Xlib's I/O error handler, and the loss of the
 * watched window, through X11Refused(), both end in Lost(). The state is global because these
 * handlers are plain functions that get no data of ours.
 */
#include "x11_connection_watch.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_connection.h"

#include <cstdlib>
#include <utility>

namespace display {

namespace {

XErrorHandler g_previousRefused = nullptr;
std::function<void()> g_lost;
int (*g_previousBroken)(Display*) = nullptr;

[[noreturn]] void Lost()
{
    if (g_lost)
        g_lost();
    // Leaves without running static destructors or atexit handlers.
    std::_Exit(1);
}

// Xlib ends the program if this returns.
int ConnectionBroke(Display*) { Lost(); }

}  // namespace

X11ErrorHandler::X11ErrorHandler()
{
    g_previousRefused = XSetErrorHandler(&X11Refused);
    SetX11RefusedInForce(true);
}

X11ErrorHandler::~X11ErrorHandler()
{
    SetX11RefusedInForce(false);
    XSetErrorHandler(g_previousRefused);
    g_previousRefused = nullptr;
}

X11ConnectionWatch::X11ConnectionWatch(unsigned long window, std::function<void()> lost)
{
    // Set before either route can reach Lost(); the destructor unhooks both before clearing it.
    g_lost = std::move(lost);
    g_previousBroken = XSetIOErrorHandler(&ConnectionBroke);
    WatchX11Window(window, &Lost);
}

X11ConnectionWatch::~X11ConnectionWatch()
{
    WatchX11Window(0, nullptr);
    XSetIOErrorHandler(g_previousBroken);
    g_previousBroken = nullptr;
    g_lost = nullptr;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

X11ErrorHandler::X11ErrorHandler() = default;
X11ErrorHandler::~X11ErrorHandler() = default;
X11ConnectionWatch::X11ConnectionWatch(unsigned long, std::function<void()>) {}
X11ConnectionWatch::~X11ConnectionWatch() = default;

}  // namespace display

#endif  // POCKMARK_HAVE_X11
