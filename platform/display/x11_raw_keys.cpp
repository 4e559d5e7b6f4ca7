#ifdef POCKMARK_HAVE_SDL

#include "x11_raw_keys.h"

#include "key_names.h"

#ifdef POCKMARK_HAVE_X11
#include <SDL_syswm.h>
#include <X11/keysym.h>
#endif

namespace display {

std::optional<RawEvent> RawEventOf(const SDL_Event& event)
{
#ifdef POCKMARK_HAVE_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    XEvent xevent = event.syswm.msg->msg.x11.event;
    RawEvent raw;
    switch (xevent.type) {
    case KeyPress:
    case KeyRelease: {  // the key as the keymap's first level names it
        KeySym symbol = XLookupKeysym(&xevent.xkey, 0);
        RawKey key;
        key.down = xevent.type == KeyPress;
        key.vk = symbol >= XK_F1 && symbol <= XK_F24 ? static_cast<WORD>(VK_F1 + (symbol - XK_F1)) : kKeyWithoutCode;
        key.shiftsLevel = symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch;
        raw.key = key;
        raw.sentInput = xevent.xany.send_event != 0;
        break;
    }
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:  // the pointer: only who sent it matters
        raw.sentInput = xevent.xany.send_event != 0;
        break;
    default:  // not input
        break;
    }
    return raw;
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
