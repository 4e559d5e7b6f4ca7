#ifdef POCKMARK_HAVE_SDL

#include "x11_sdl_window.h"

#include "sdl_handles.h"

#include <SDL_syswm.h>

#if defined(POCKMARK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

#include "x11_connection.h"

namespace display {

namespace {

// SDL's connection and the X window, when SDL shows window through X11.
bool X11Of(SDL_Window* window, Display*& x, ::Window& id)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    x = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

}  // namespace

unsigned long X11WindowId(SDL_Window* window)
{
    Display* x = nullptr;
    ::Window id = 0;
    return X11Of(window, x, id) ? id : 0;
}

bool TakeX11Focus(SDL_Window* window)
{
    Display* x = nullptr;
    ::Window id = 0;
    if (!X11Of(window, x, id)) {
        SDL_SetWindowInputFocus(window);
        return true;
    }
    X11ErrorTrap trap(x);
    XSetInputFocus(x, id, RevertToParent, CurrentTime);
    return !trap.failed();
}

void SdlWindowDestroy::operator()(SDL_Window* window) const
{
    // SDL's wake-up for it may still be on its way on SDL's other connection.
    if (unsigned long id = X11WindowId(window))
        NoteX11WindowGoing(id);
    SDL_DestroyWindow(window);
}

void HideX11Pointer(SDL_Window* window)
{
    Display* x = nullptr;
    ::Window id = 0;
    if (!X11Of(window, x, id))
        return;
    // One pixel, outside its own mask: nothing is drawn.
    static const char kNoBits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(x, id, kNoBits, 1, 1);
    XColor black{};
    Cursor none = XCreatePixmapCursor(x, empty, empty, &black, &black, 0, 0);
    XFreePixmap(x, empty);
    XDefineCursor(x, id, none);
    // The window keeps the cursor; the program needs no name for it.
    XFreeCursor(x, none);
}

}  // namespace display

#else  // SDL without X11

namespace display {

unsigned long X11WindowId(SDL_Window*) { return 0; }

bool TakeX11Focus(SDL_Window* window)
{
    SDL_SetWindowInputFocus(window);
    return true;
}

void HideX11Pointer(SDL_Window*) {}

void SdlWindowDestroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

}  // namespace display

#endif

#endif  // POCKMARK_HAVE_SDL
