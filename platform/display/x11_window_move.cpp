#ifdef POCKMARK_HAVE_SDL

#include "x11_window_move.h"

#ifdef POCKMARK_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace display {

void StartWindowManagerMove(SDL_Window* window, int x, int y)
{
#ifdef POCKMARK_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    constexpr long kMove = 8;           // _NET_WM_MOVERESIZE_MOVE
    constexpr long kLeftButton = 1;
    constexpr long kFromApplication = 1;  // the request's source: a normal program
    // The window manager takes the pointer over; the press's own grab would stop it.
    XUngrabPointer(display, CurrentTime);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = info.info.x11.window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = x;
    request.xclient.data.l[1] = y;
    request.xclient.data.l[2] = kMove;
    request.xclient.data.l[3] = kLeftButton;
    request.xclient.data.l[4] = kFromApplication;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // The button's release now goes to the window manager: the window is told
    // of one itself, so that SDL does not take the button as still held and
    // pass over the next press.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.window = info.info.x11.window;
    release.xbutton.root = DefaultRootWindow(display);
    release.xbutton.time = CurrentTime;
    ::Window child = 0;
    XTranslateCoordinates(display, release.xbutton.root, release.xbutton.window, x, y, &release.xbutton.x,
                          &release.xbutton.y, &child);
    release.xbutton.x_root = x;
    release.xbutton.y_root = y;
    release.xbutton.state = Button1Mask;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(display, info.info.x11.window, False, ButtonReleaseMask, &release);
    XFlush(display);
#else
    (void)window;
    (void)x;
    (void)y;
#endif
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
