/*
 * Lists screen areas over a connection that lasts for one call. The root window goes in first, so
 * any heads that Xinerama reports follow it from index 1.
 */
#include "x11_heads.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_connection.h"

#ifdef POCKMARK_HAVE_XINERAMA
#include <X11/extensions/Xinerama.h>
#endif

namespace display {

std::vector<gdi::Rect> X11Heads()
{
    std::vector<gdi::Rect> heads;
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return heads;
    Screen* screen = DefaultScreenOfDisplay(display.get());
    heads.push_back(gdi::Rect{0, 0, WidthOfScreen(screen), HeightOfScreen(screen)});
#ifdef POCKMARK_HAVE_XINERAMA
    int count = 0;
    if (XineramaIsActive(display.get())) {
        if (XineramaScreenInfo* info = XineramaQueryScreens(display.get(), &count)) {
            // Xinerama gives an origin and a size, while the rectangle takes right and bottom
            // edges: a head 1280 wide at x_org 1920 runs from left 1920 to right 3200.
            for (int i = 0; i < count; ++i)
                heads.push_back(gdi::Rect{info[i].x_org, info[i].y_org, info[i].x_org + info[i].width,
                                          info[i].y_org + info[i].height});
            XFree(info);
        }
    }
#endif
    return heads;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

std::vector<gdi::Rect> X11Heads() { return {}; }

}  // namespace display

#endif  // POCKMARK_HAVE_X11
