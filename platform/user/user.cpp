/*
 * Starts and stops the window system by resetting its modules in a fixed order, with the backend
 * set before the control classes are registered and the pointer is placed.
 */
#include "user.h"

#include "controls.h"
#include "cursor.h"
#include "focus.h"
#include "icons.h"
#include "hooks.h"
#include "queue.h"
#include "timers.h"
#include "window.h"

namespace user {

std::vector<display::InputEvent> ResolveItemClick(const display::InputEvent& event);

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
    // Windows go first, while the queue, classes and backend still exist for their WM_DESTROY
    // handlers.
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
