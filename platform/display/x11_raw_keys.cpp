/*
 * Turns the X key events that SDL wraps in SDL_SYSWMEVENT into key codes; SDL leaves that event
 * type disabled by default, so WatchRawKeys has to come first.
 */
#ifdef POCKMARK_HAVE_SDL

#include "x11_raw_keys.h"

#include "key_names.h"

#ifdef POCKMARK_HAVE_X11
#include <SDL_syswm.h>
#include <X11/keysym.h>
#endif

namespace display {

std::optional<RawKey> RawKeyOf(const SDL_Event& event)
{
#ifdef POCKMARK_HAVE_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    XEvent xevent = event.syswm.msg->msg.x11.event;
    if (xevent.type != KeyPress && xevent.type != KeyRelease)
        return std::nullopt;
    // Index 0 is the key's unshifted symbol, so held modifiers do not change the result.
    KeySym symbol = XLookupKeysym(&xevent.xkey, 0);
    RawKey key;
    key.down = xevent.type == KeyPress;
    // Both ranges are consecutive, so the offset carries over: XK_F5 is XK_F1 + 4 and gives VK_F1
    // + 4.
    key.vk = symbol >= XK_F1 && symbol <= XK_F24 ? static_cast<WORD>(VK_F1 + (symbol - XK_F1)) : kKeyWithoutCode;
    return key;
#else
    (void)event;
    return std::nullopt;
#endif
}

void WatchRawKeys()
{
#ifdef POCKMARK_HAVE_X11
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
