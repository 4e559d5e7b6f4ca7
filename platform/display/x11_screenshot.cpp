/*
 * Reads the desktop picture over an X connection of its own. It takes the window's size and place,
 * follows the window's property to a pixmap, measures that pixmap and copies the matching area out
 * of it. A step that fails before the copy sets error and ends the call.
 */
#include "x11_screenshot.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_drawable_grab.h"

#include <X11/Xatom.h>

#include <memory>

namespace display {

namespace {

struct FreeX11 {
    void operator()(unsigned char* data) const { XFree(data); }
};

// The pixmap named by the window's property, or 0.
Pixmap ScreenshotOf(Display* display, ::Window window)
{
    Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    X11ErrorTrap trap(display);
    // The length 1 counts 32-bit units, enough for one pixmap id. A window without the property
    // still gives Success, but with type None, which the check on type turns into 0.
    int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_PIXMAP, &type, &format, &items,
                                    &after, &data);
    // Xlib allocated the data, so it is owned before the checks and freed on the early return too.
    std::unique_ptr<unsigned char, FreeX11> owned(data);
    if (trap.failed() || status != Success || type != XA_PIXMAP || format != 32 || items != 1 || !data)
        return 0;
    // Format 32 property data comes as longs.
    return static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
}

}  // namespace

std::optional<gdi::Surface> XscreensaverScreenshot(unsigned long id, std::string& error)
{
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        error = "cannot connect to the X display to read xscreensaver's picture of the desktop";
        return std::nullopt;
    }
    ::Window window = static_cast<::Window>(id);
    XWindowAttributes attributes{};
    int left = 0;
    int top = 0;
    ::Window child = 0;
    {
        // The id comes from the caller and may name no window by now; Xlib's default handler would
        // end the program on that error.
        X11ErrorTrap trap(display.get());
        if (!XGetWindowAttributes(display.get(), window, &attributes) ||
            !XTranslateCoordinates(display.get(), window, attributes.root, 0, 0, &left, &top, &child) ||
            trap.failed()) {
            error = "cannot read xscreensaver's window";
            return std::nullopt;
        }
    }
    Pixmap screenshot = ScreenshotOf(display.get(), window);
    if (!screenshot) {
        error = "xscreensaver left no picture of the desktop on its window";
        return std::nullopt;
    }
    // The picture is of the window, or of the whole screen, of which the
    // window's own part is wanted.
    std::optional<DrawableGeometry> geometry = GeometryOf(display.get(), screenshot);
    if (!geometry) {
        error = "xscreensaver's picture of the desktop is gone";
        return std::nullopt;
    }
    gdi::Rect area{0, 0, attributes.width, attributes.height};
    // A picture of another size than the window counts as the whole screen's: for a 1920 x 1080
    // window at 1920,0 and a 3840 x 1080 pixmap, the area moves to 1920..3840 across. With equal
    // sizes it stays at 0,0.
    if (geometry->width != attributes.width || geometry->height != attributes.height)
        area = area.translated(left, top);
    return GrabX11Drawable(display.get(), screenshot, area, error);
}

}  // namespace display

#else  // no X11 in this build

namespace display {

std::optional<gdi::Surface> XscreensaverScreenshot(unsigned long, std::string& error)
{
    error = "this build has no X11 support to read xscreensaver's picture of the desktop";
    return std::nullopt;
}

}  // namespace display

#endif  // POCKMARK_HAVE_X11
