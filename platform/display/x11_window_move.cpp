#ifdef POCKMARK_HAVE_SDL

#include "x11_window_move.h"

#ifdef POCKMARK_HAVE_X11
#include <SDL_syswm.h>

#include <optional>
#include <utility>
#endif

namespace display {

#ifdef POCKMARK_HAVE_X11
namespace {

constexpr long kMove = 8;           // _NET_WM_MOVERESIZE_MOVE
constexpr long kKeyboardMove = 10;  // _NET_WM_MOVERESIZE_MOVE_KEYBOARD
constexpr long kLeftButton = 1;
constexpr long kFromApplication = 1;  // the request's source: a normal program

// Sends the window manager the request to move the window in that way; the
// display and window it went to, or nothing when the window is not an X11 one.
std::optional<std::pair<Display*, ::Window>> RequestMove(SDL_Window* window, long how, int x, int y, long button)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    Display* display = info.info.x11.display;
    // The window manager takes the pointer over; the press's own grab would stop it.
    XUngrabPointer(display, CurrentTime);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = info.info.x11.window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = x;
    request.xclient.data.l[1] = y;
    request.xclient.data.l[2] = how;
    request.xclient.data.l[3] = button;
    request.xclient.data.l[4] = kFromApplication;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    return std::pair{display, info.info.x11.window};
}

}  // namespace
#endif

void StartWindowManagerMove(SDL_Window* window, int x, int y)
{
#ifdef POCKMARK_HAVE_X11
    std::optional<std::pair<Display*, ::Window>> sent = RequestMove(window, kMove, x, y, kLeftButton);
    if (!sent)
        return;
    auto [display, target] = *sent;
    // The button's release now goes to the window manager: the window is told
    // of one itself, so that SDL does not take the button as still held and
    // pass over the next press.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.window = target;
    release.xbutton.root = DefaultRootWindow(display);
    release.xbutton.time = CurrentTime;
    ::Window child = 0;
    XTranslateCoordinates(display, release.xbutton.root, target, x, y, &release.xbutton.x, &release.xbutton.y,
                          &child);
    release.xbutton.x_root = x;
    release.xbutton.y_root = y;
    release.xbutton.state = Button1Mask;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(display, target, False, ButtonReleaseMask, &release);
    XFlush(display);
#else
    (void)window;
    (void)x;
    (void)y;
#endif
}

void StartWindowManagerKeyboardMove(SDL_Window* window)
{
#ifdef POCKMARK_HAVE_X11
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (std::optional<std::pair<Display*, ::Window>> sent = RequestMove(window, kKeyboardMove, x, y, 0))
        XFlush(sent->first);
#else
    (void)window;
#endif
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
