/*
 * Borrows SDL's own X connection to ring the bell at its base volume.
 */
#ifdef POCKMARK_HAVE_SDL

#include "sdl_bell.h"

#ifdef POCKMARK_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace display {

void RingBell(SDL_Window* window)
{
#ifdef POCKMARK_HAVE_X11
    SDL_SysWMinfo info;
    // SDL reads this version before it fills info.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XBell(info.info.x11.display, 0);
    // XBell only queues the request; flushing sends it now.
    XFlush(info.info.x11.display);
#endif
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
