// Requests that the X server refuses, on a real server (the test server of
// scripts/xvfb-run-tests.sh): traps take their own display's errors, the
// innermost first; outside them an error is said once and ignored, and only
// the window being drawn in, gone, is the loss of the display.
#if defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/x11_connection.h"
#include "display/x11_connection_watch.h"

#include "support/x_messages.h"
#include "support/x_server.h"

#include <cstdio>
#include <cstdlib>

namespace display_test {
namespace {

using X11Errors = OnTestServer;

// A request that the server refuses with BadWindow.
void Refused(Display* x, ::Window missing)
{
    XMapWindow(x, missing);
    XSync(x, False);
}

// The errors that reached the handler in force before any trap.
int g_before = 0;

TEST_F(X11Errors, TrapsNestAndEachTakesOnlyItsOwnDisplaysErrors)
{
    XConnection other(XOpenDisplay(nullptr));
    ASSERT_TRUE(other);
    ::Window missing = MissingWindow(x_.get());
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
        ++g_before;
        return 0;
    });
    {
        display::X11ErrorTrap outer(x_.get());
        {
            display::X11ErrorTrap inner(x_.get());
            display::X11ErrorTrap elsewhere(other.get());
            Refused(x_.get(), missing);
            EXPECT_TRUE(inner.failed());
            EXPECT_FALSE(elsewhere.failed()) << "a trap took another display's error";
        }
        EXPECT_FALSE(outer.failed()) << "the inner trap's error reached the outer one too";
        Refused(x_.get(), missing);
        EXPECT_TRUE(outer.failed());
    }
    EXPECT_EQ(g_before, 0);
    // The traps gave the handler from before back.
    Refused(x_.get(), missing);
    EXPECT_EQ(g_before, 1);
    XSetErrorHandler(previous);
}

// The one line said about the first error let pass.
const char* const kSaidOnce = "^pockmark: the X server refused a request \\([^\n]*BadWindow[^\n]*\\); "
                              "ignored, as any more will be\n";

TEST_F(X11Errors, OutsideTrapsAnErrorIsSaidOnceAndIgnored)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            // A connection of the child's own: the test's is shared with the parent.
            Display* x = XOpenDisplay(nullptr);
            display::X11ErrorHandler handler;
            ::Window missing = MissingWindow(x);
            for (int i = 0; i < 3; ++i)
                Refused(x, missing);
            // The focus on a window that is not shown: BadMatch, said no more.
            ::Window hidden = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
            XSetInputFocus(x, hidden, RevertToParent, CurrentTime);
            XSync(x, False);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), std::string(kSaidOnce) + "$");
}

// SDL wakes its loop with an event sent, on a second connection, to the
// window it waits on: sent as the program destroys that window, it is
// refused, and that is no news. Other refusals are still said.
TEST_F(X11Errors, AnEventSentToAWindowOfItsOwnThatIsGoingIsNotSaid)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Display* x = XOpenDisplay(nullptr);
            Display* waking = XOpenDisplay(nullptr);
            display::X11ErrorHandler handler;
            ::Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
            display::NoteX11WindowGoing(own);
            XDestroyWindow(x, own);
            XSync(x, False);
            XEvent wake{};
            wake.xclient.type = ClientMessage;
            wake.xclient.window = own;
            wake.xclient.format = 8;
            XSendEvent(waking, own, False, NoEventMask, &wake);
            XSync(waking, False);
            Refused(x, MissingWindow(x));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "^pockmark: the X server refused a request \\(BadWindow[^\n]* in X_MapWindow, [^\n]*\\); "
        "ignored, as any more will be\n$");
}

TEST_F(X11Errors, OnlyTheWatchedWindowGoneIsTheLossOfTheDisplay)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            Display* x = XOpenDisplay(nullptr);
            display::X11ErrorHandler handler;
            ::Window drawnIn = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
            display::X11ConnectionWatch watch(drawnIn, [] {
                std::fputs("lost\n", stderr);
                std::_Exit(3);
            });
            // Another window that is not there: said, and ignored.
            Refused(x, MissingWindow(x));
            XDestroyWindow(x, drawnIn);
            XSync(x, False);
            {
                // A trap's error stays the trap's, even about that window.
                display::X11ErrorTrap trap(x);
                Refused(x, drawnIn);
                if (!trap.failed())
                    std::_Exit(4);
            }
            Refused(x, drawnIn);
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), std::string(kSaidOnce) + "lost\n$");
}

}  // namespace
}  // namespace display_test

#endif
