#ifdef POCKMARK_HAVE_SDL

#include "x11_event_wait.h"

#if defined(POCKMARK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

#include "x11_connection.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>

#include <poll.h>

#include <cerrno>
#include <thread>

namespace display {

X11EventWait::X11EventWait(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    display_ = info.info.x11.display;
    socket_ = ConnectionNumber(info.info.x11.display);
    if (XShmQueryExtension(info.info.x11.display))
        report_ = XShmGetEventBase(info.info.x11.display) + ShmCompletion;
}

bool X11EventWait::onlyReports()
{
    auto* x = static_cast<Display*>(display_);
    // Looking at and taking the head of a queue that holds events reads nothing.
    XEvent event;
    while (XQLength(x) > 0) {
        XPeekEvent(x, &event);
        if (event.type != report_)
            return false;
        XNextEvent(x, &event);
    }
    return true;
}

bool X11EventWait::until(std::chrono::steady_clock::time_point until)
{
    auto* x = static_cast<Display*>(display_);
    // What was asked meanwhile (a raise, a warp) goes out before the wait.
    SendX11Requests(x);
    for (;;) {
        // Events already read (by a request that waited for its reply, or
        // the read below) are handed to SDL, unless they are only reports.
        if (!onlyReports()) {
            SDL_PumpEvents();
            return true;
        }
        timespec wait{};
        const timespec* timeout = nullptr;
        if (until != std::chrono::steady_clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            wait = timespec{static_cast<time_t>(left.count() / 1'000'000'000),
                            static_cast<long>(left.count() % 1'000'000'000)};
            timeout = &wait;
        }
        pollfd connection{socket_, POLLIN, 0};
        const int ready = ppoll(&connection, 1, timeout, nullptr);
        if (ready == 0)
            return false;
        if (ready < 0 && errno != EINTR) {
            // No poll to be had: a short nap instead, so that a caller's loop does not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        // One read of what came; a broken connection ends the program there.
        if (ready > 0)
            XEventsQueued(x, QueuedAfterReading);
    }
}

}  // namespace display

#else  // SDL without X11: never usable

namespace display {

X11EventWait::X11EventWait(SDL_Window*) {}
bool X11EventWait::until(std::chrono::steady_clock::time_point) { return false; }

}  // namespace display

#endif

#endif  // POCKMARK_HAVE_SDL
