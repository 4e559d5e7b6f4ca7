/*
 * Finds a program's window through the process id it publishes, disturbs it with a close message
 * or a covering window, and judges whether it still holds the screen. That judgement has two
 * parts: CoverageFault reads geometry and stacking, and BothGrabsHeldElsewhere tries the grabs
 * itself and sees them refused. LockedWithin repeats both until they hold together. The functions
 * share no state beyond the caller's display connection, and those that change something sync
 * before they return, so the server has handled the requests by then.
 */
#include "x_intruder.h"
#include "wait.h"

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>

namespace {

// Memory handed out by Xlib must go back through XFree, not delete.
struct FreeX {
    void operator()(void* data) const { XFree(data); }
};

std::optional<long> PidOf(Display* x, ::Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) !=
        Success)
        return std::nullopt;
    // Taken over before the checks, so the data is freed on every path. A window without the
    // property still gives Success, but with type None, and fails the next test.
    std::unique_ptr<unsigned char, FreeX> owned(data);
    if (type != XA_CARDINAL || format != 32 || count != 1)
        return std::nullopt;
    // Xlib delivers format 32 items as longs, even where a long has 64 bits.
    return *reinterpret_cast<long*>(data);
}

}  // namespace

std::optional<::Window> WindowOfProcess(Display* x, long pid)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Lists only the direct children of the root, so a window that a window manager has put inside
    // a frame is not found.
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return std::nullopt;
    std::unique_ptr<::Window, FreeX> owned(children);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A window without a process id gives an empty optional, which never equals pid. The
        // attributes call can fail when the window vanishes after the listing.
        if (PidOf(x, children[i]) == pid && XGetWindowAttributes(x, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            return children[i];
    }
    return std::nullopt;
}

void SendDeleteWindow(Display* x, ::Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(x, window, False, NoEventMask, &event);
    XSync(x, False);
}

::Window MapOverrideRedirect(Display* x, int left, int top, int width, int height)
{
    XSetWindowAttributes attributes{};
    // Keeps a window manager from intercepting the map request, so the window lands exactly where
    // it is asked for.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
    ::Window window = XCreateWindow(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x, window);
    XSync(x, False);
    return window;
}

std::string CoverageFault(Display* x, ::Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, window, &attributes))
        return "the window is gone";
    if (attributes.map_state != IsViewable)
        return "the window is not shown";
    int left = 0;
    int top = 0;
    ::Window child = 0;
    // The position in the attributes is relative to the parent, so the window's own corner is
    // translated into root coordinates instead.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    int width = DisplayWidth(x, DefaultScreen(x));
    int height = DisplayHeight(x, DefaultScreen(x));
    if (left != 0 || top != 0 || attributes.width != width || attributes.height != height)
        return "the window is at " + std::to_string(left) + "," + std::to_string(top) + " and " +
               std::to_string(attributes.width) + " x " + std::to_string(attributes.height);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return "the root's windows cannot be listed";
    std::unique_ptr<::Window, FreeX> owned(children);
    // The children come bottom to top; one above that is unmapped or input-only covers nothing.
    for (unsigned i = count; i-- > 0 && children[i] != window;) {
        // Only windows above the tested one get here. With three children and the window at index
        // 1, index 2 is examined and the loop stops at 1. If the window is not a direct child of
        // the root, all children are examined.
        XWindowAttributes above{};
        if (XGetWindowAttributes(x, children[i], &above) && above.map_state == IsViewable &&
            above.c_class == InputOutput)
            return "another window is above it";
    }
    return "";
}

bool BothGrabsHeldElsewhere(Display* x)
{
    ::Window root = DefaultRootWindow(x);
    // The caller must hold neither grab itself: the server grants a client its own grab again, and
    // the release below would then drop it.
    int keyboard = XGrabKeyboard(x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    int pointer = XGrabPointer(x, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(x, CurrentTime);
    if (pointer == GrabSuccess)
        XUngrabPointer(x, CurrentTime);
    // The releases have no reply and could stay in Xlib's buffer, which would keep the grabs from
    // the program under test.
    XSync(x, False);
    // Other refusals, such as GrabNotViewable, do not show that someone holds the grab and give
    // false.
    return keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed;
}

bool LockedWithin(Display* x, ::Window window, std::chrono::milliseconds within, std::string& fault)
{
    return WaitUntil(
        [&] {
            // Overwritten on each try, so after a timeout fault describes the last one. The grabs
            // are tried only once the coverage is right.
            fault = CoverageFault(x, window);
            if (fault.empty() && !BothGrabsHeldElsewhere(x))
                fault = "the keyboard or the pointer is free to grab";
            return fault.empty();
        },
        within);
}

std::optional<::Window> ShownWindowOfProcess(Display* x, long pid)
{
    std::optional<::Window> window;
    // Keeps the result of the last try, so a timeout leaves the optional empty.
    WaitUntil([&] { return (window = WindowOfProcess(x, pid)).has_value(); });
    return window;
}

bool GrabbedElsewhere(Display* x) { return WaitUntil([&] { return BothGrabsHeldElsewhere(x); }); }

#endif
