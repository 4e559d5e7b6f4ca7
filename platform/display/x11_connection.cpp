#ifdef POCKMARK_HAVE_X11

#include "x11_connection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

// After the standard headers: Xlibint.h defines min and max as macros.
#include <X11/Xlibint.h>
#include <X11/Xproto.h>

namespace display {

namespace {

// Xlib calls the handler on the thread that reads the error: each thread's traps are its own.
thread_local X11ErrorTrap* t_innermost = nullptr;
std::atomic<bool> g_inForce{false};
std::atomic<bool> g_told{false};
std::atomic<unsigned long> g_watched{0};
std::atomic<void (*)()> g_gone{nullptr};
// The program's own windows destroyed last; a few are enough, as SDL wakes
// its loop through the window it waits on.
std::array<std::atomic<unsigned long>, 8> g_going{};
std::atomic<unsigned> g_nextGoing{0};

bool Going(unsigned long window)
{
    return window != 0 && std::any_of(g_going.begin(), g_going.end(),
                                      [window](const std::atomic<unsigned long>& gone) { return gone == window; });
}

// One line, for the first error let pass: a flood of them says nothing more.
void TellOnce(Display* display, const XErrorEvent& error)
{
    if (g_told.exchange(true))
        return;
    char what[160] = "";
    XGetErrorText(display, error.error_code, what, sizeof what);
    char code[16];
    std::snprintf(code, sizeof code, "%d", error.request_code);
    char request[80] = "";
    XGetErrorDatabaseText(display, "XRequest", code, code, request, sizeof request);
    std::fprintf(stderr,
                 "pockmark: the X server refused a request (%s in %s, resource 0x%lx); ignored, as any more will be\n",
                 what, request, error.resourceid);
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), outer_(t_innermost)
{
    if (!g_inForce.load()) {
        previous_ = XSetErrorHandler(&X11Refused);
        installed_ = true;
    }
    // Errors of the requests before are not this trap's.
    XSync(display_, False);
    t_innermost = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    XSync(display_, False);
    t_innermost = outer_;
    if (installed_)
        XSetErrorHandler(previous_);
}

bool X11ErrorTrap::failed()
{
    XSync(display_, False);
    return failed_;
}

bool X11ErrorTrap::Take(Display* display)
{
    for (X11ErrorTrap* trap = t_innermost; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            trap->failed_ = true;
            return true;
        }
    }
    return false;
}

int X11Refused(Display* display, XErrorEvent* error)
{
    if (X11ErrorTrap::Take(display))
        return 0;
    if (error->error_code == BadWindow && error->request_code == X_SendEvent && Going(error->resourceid))
        return 0;
    bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && error->resourceid != 0 && error->resourceid == g_watched.load())
        if (void (*lost)() = g_gone.load())
            lost();
    TellOnce(display, *error);
    return 0;
}

void SetX11RefusedInForce(bool on) { g_inForce.store(on); }

void NoteX11WindowGoing(unsigned long window) { g_going[g_nextGoing++ % g_going.size()] = window; }

void WatchX11Window(unsigned long window, void (*gone)())
{
    g_gone.store(gone);
    g_watched.store(window);
}

void SendX11Requests(Display* display)
{
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

}  // namespace display

#endif  // POCKMARK_HAVE_X11
