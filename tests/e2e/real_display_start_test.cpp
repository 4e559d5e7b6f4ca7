// The saver's start on a real X display (the test server of
// scripts/xvfb-run-tests.sh): the pointer never shows over its window, from
// the moment the X server maps it, and a focus request that the server
// refuses is asked for again instead of ending the program.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "support/program.h"
#include "support/x_server.h"
#include "x_cursor.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The process that made window (its _NET_WM_PID), or -1.
long PidOf(Display* x, ::Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && items == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The window that an event of the kinds watched here is about.
::Window About(const XEvent& event)
{
    switch (event.type) {
    case MapNotify:  // on the root's list of children, the child's
        return event.xmap.window;
    case DestroyNotify:
        return event.xdestroywindow.window;
    default:  // FocusIn and the like are reported to the window itself
        return event.xany.window;
    }
}

class SaverStart : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        ShowOnRoot(x_.get(), DesktopPicture(width_, height_));
        XWarpPointer(x_.get(), None, root(), 0, 0, 0, 0, width_ / 2, height_ / 2);
        XSync(x_.get(), False);
        program_.onRealDisplay();
    }

    ::Window root() const { return DefaultRootWindow(x_.get()); }

    // The next event of that type about window (any, for None), waiting at most timeoutMs.
    std::optional<XEvent> next(int type, ::Window window, int timeoutMs)
    {
        const auto until = Clock::now() + milliseconds(timeoutMs);
        for (;;) {
            while (XPending(x_.get())) {
                XEvent event;
                XNextEvent(x_.get(), &event);
                if (event.type == type && (window == None || About(event) == window))
                    return event;
            }
            auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return std::nullopt;
            pollfd connection{ConnectionNumber(x_.get()), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left));
        }
    }

    // The saver's window once the X server has mapped it, waiting at most timeoutMs.
    std::optional<::Window> mappedWindowOf(int pid, int timeoutMs)
    {
        const auto until = Clock::now() + milliseconds(timeoutMs);
        while (Clock::now() < until) {
            auto left = static_cast<int>(std::chrono::duration_cast<milliseconds>(until - Clock::now()).count());
            std::optional<XEvent> mapped = next(MapNotify, None, std::max(left, 1));
            if (mapped && PidOf(x_.get(), mapped->xmap.window) == pid)
                return mapped->xmap.window;
        }
        return std::nullopt;
    }

    Program program_;
};

#if defined(POCKMARK_HAVE_XFIXES)

// Starts of the saver, each watched from the moment its window maps.
constexpr int kStarts = 20;
// How long after the map the pointer is watched: well past SDL's first look at the pointer.
constexpr milliseconds kWatched{300};

TEST_F(SaverStart, ThePointerNeverShowsOverTheWindowFromTheMomentItMaps)
{
    XSelectInput(x_.get(), root(), SubstructureNotifyMask);
    XSync(x_.get(), False);
    for (int start = 0; start < kStarts; ++start) {
        ASSERT_TRUE(CursorShows(x_.get())) << "start " << start << ": the desktop does not show the pointer";
        int pid = program_.start("/s", "");
        std::optional<::Window> window = mappedWindowOf(pid, 10000);
        ASSERT_TRUE(window.has_value()) << "start " << start << ": the saver's window did not map";
        int samples = 0;
        for (auto until = Clock::now() + kWatched; Clock::now() < until; ++samples)
            ASSERT_FALSE(CursorShows(x_.get())) << "start " << start << ": the pointer showed over the saver, sample "
                                        << samples;
        ASSERT_TRUE(program_.runs(pid)) << "start " << start << ": the saver ended";
        program_.wait(pid, 0);
        // The window is gone again before the next start looks at the desktop's pointer.
        ASSERT_TRUE(next(DestroyNotify, *window, 5000).has_value()) << "start " << start;
    }
}

#endif

// The program's first focus requests are refused: a fixture loaded into it
// (tests/preload/refused_focus.cpp) asks the server for the focus on a
// window that is never mapped instead, which is refused with BadMatch.
TEST_F(SaverStart, ARefusedFocusIsAskedForAgain)
{
    const std::string log = program_.folder() + "/refusals.txt";
    const char* asan = std::getenv("ASAN_OPTIONS");
    program_.env("LD_PRELOAD", POCKMARK_REFUSED_FOCUS)
        .env("POCKMARK_TEST_REFUSED_FOCUS", "2")
        .env("POCKMARK_TEST_REFUSED_FOCUS_LOG", log)
        // The fixture comes before the sanitizers' runtime, which would otherwise refuse to start.
        .env("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0:verify_asan_link_order=0");
    XSelectInput(x_.get(), root(), SubstructureNotifyMask);
    XSync(x_.get(), False);
    int pid = program_.start("/s", "");
    std::optional<::Window> window = mappedWindowOf(pid, 10000);
    ASSERT_TRUE(window.has_value()) << "the saver's window did not map: " << program_.readFile("run1/stderr.txt");
    // The focus comes to the saver's window once the server grants it.
    XSelectInput(x_.get(), *window, FocusChangeMask);
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(x_.get(), &focus, &revert);
    if (focus != *window && next(FocusIn, *window, 2000))
        XGetInputFocus(x_.get(), &focus, &revert);
    EXPECT_EQ(focus, *window) << "the saver's window never got the focus";
    ASSERT_TRUE(program_.runs(pid)) << "the saver ended: " << program_.readFile("run1/stderr.txt");
    EXPECT_EQ(program_.readFile("refusals.txt"), "refused\nrefused\n") << "the server refused other than asked";
    // Input reaches it, and it ends as a saver does.
    ASSERT_EQ(std::system("xdotool key a"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
    std::string told = program_.readFile("run1/stderr.txt");
    EXPECT_EQ(told.find("went away"), std::string::npos) << told;
    EXPECT_LE(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

}  // namespace

#endif
