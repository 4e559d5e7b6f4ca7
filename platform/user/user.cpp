/*
 * Brings USER's shared state up around a display backend and takes it down again; startup clears
 * leftovers before it registers classes and places the pointer.
 */
#include "user.h"

#include "controls.h"
#include "cursor.h"
#include "focus.h"
#include "hooks.h"
#include "icons.h"
#include "item_click.h"
#include "queue.h"
#include "timers.h"
#include "window.h"

namespace user {

void Startup(display::Backend& backend)
{
    ClearQueue();
    SetBackend(&backend);
    SetItemClickResolver(ResolveItemClick);
    ClearFocus();
    ResetCursorState();
    RegisterControlClasses();
    POINT cursor = backend.initialCursor();
    ResetPointer(cursor.x, cursor.y);
}

void Shutdown()
{
    // Windows go first: destroying them still calls their procedures and uses the backend.
    DestroyAllWindows();
    ClearTimers();
    ClearHooks();
    ClearQueue();
    ClearFocus();
    ClearClasses();
    ResetCursorState();
    ForgetIcons();
    SetBackend(nullptr);
}

}  // namespace user
