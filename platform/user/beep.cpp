// MessageBeep: the sound of refused input, on the display.
#include "../kernel/relay.h"
#include "queue.h"

void MessageBeep(UINT type)
{
    kernel::relay::Call call("MessageBeep");
    call.num(type);
    if (display::Backend* backend = user::CurrentBackend())
        backend->beep();
}
