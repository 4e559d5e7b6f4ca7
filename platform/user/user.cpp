#include "user.h"

#include "cursor.h"
#include "focus.h"
#include "hooks.h"
#include "queue.h"
#include "timers.h"
#include "window.h"

namespace user {

void RegisterControlClasses();

void Startup(display::Backend& backend)
{
    SetBackend(&backend);
    ClearQueue();
    ClearFocus();
    ResetCursorState();
    RegisterControlClasses();
}

void Shutdown()
{
    DestroyAllWindows();
    ClearTimers();
    ClearHooks();
    ClearQueue();
    ClearFocus();
    ClearClasses();
    ResetCursorState();
    SetBackend(nullptr);
}

}  // namespace user
