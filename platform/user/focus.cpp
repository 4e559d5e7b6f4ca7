#include "focus.h"

#include "../kernel/relay.h"
#include "window.h"

namespace user {

namespace {

HWND g_active = 0;
HWND g_focus = 0;
// True while the activation passes from a destroyed window to the next one of
// the program: the program itself stays active, so it hears no WM_ACTIVATEAPP.
bool g_handingOver = false;

// The window that takes over when the active one goes: its owner when that can
// be active, else the topmost other window that can.
HWND Successor(HWND leaving)
{
    Window* window = Find(leaving);
    if (window) {
        Window* owner = Find(window->owner);
        if (owner && owner->visible() && owner->enabled() && !owner->destroying)
            return owner->handle;
    }
    for (HWND top : ZOrder()) {
        Window& candidate = Get(top);
        if (top != leaving && candidate.visible() && candidate.enabled() && !candidate.destroying)
            return top;
    }
    return 0;
}

}  // namespace

HWND ActiveWindow() { return g_active; }
HWND FocusWindow() { return g_focus; }

HWND MoveFocus(HWND window)
{
    HWND previous = g_focus;
    if (window == previous)
        return previous;
    g_focus = window;
    if (Window* old = Find(previous); old && !old->destroying)
        CallProc(*old, WM_KILLFOCUS, window, 0);
    if (g_focus == window) {
        if (Window* now = Find(window))
            CallProc(*now, WM_SETFOCUS, previous, 0);
    }
    return previous;
}

void Activate(HWND handle)
{
    Window* target = TopLevel(Find(handle));
    HWND next = target ? target->handle : 0;
    HWND previous = g_active;
    if (next == previous)
        return;
    if (Window* old = Find(previous); old && !old->destroying) {
        // A window may hold on to its activation by refusing WM_NCACTIVATE.
        if (CallProc(*old, WM_NCACTIVATE, FALSE, 0) == 0 && Find(previous))
            return;
        if (Find(previous))
            CallProc(Get(previous), WM_ACTIVATE, WA_INACTIVE, MAKELONG(next, 0));
    }
    // The old window, told of the change, may have destroyed the new one: then none is active.
    if (!Find(next))
        next = 0;
    g_active = next;
    if (!previous && next && !g_handingOver)
        CallProc(*target, WM_ACTIVATEAPP, TRUE, 0);
    if (Window* now = Find(next)) {
        CallProc(*now, WM_NCACTIVATE, TRUE, 0);
        if (Find(next))
            CallProc(Get(next), WM_ACTIVATE, WA_ACTIVE, MAKELONG(previous, 0));
    } else if (Window* old = Find(previous); old && !old->destroying) {
        CallProc(*old, WM_ACTIVATEAPP, FALSE, 0);
    }
}

void WindowDisabled(HWND window)
{
    // Windows drops the focus only from the disabled window itself: a control
    // of a disabled dialog keeps it until another window is activated, and the
    // dialog then remembers it.
    if (g_focus && g_focus == window)
        MoveFocus(0);
}

void WindowHidden(HWND window)
{
    // The activation moves on first, and the window activated takes the
    // focus; only a focus still left in the hidden window moves after.
    if (g_active == window)
        Activate(Successor(window));
    // A focus left in a hidden child goes to that child's parent.
    if (g_focus && IsDescendant(window, g_focus)) {
        const Window* hidden = Find(window);
        MoveFocus(hidden && hidden->child() ? hidden->parent : 0);
    }
}

void WindowDestroyed(HWND window)
{
    if (g_focus && IsDescendant(window, g_focus))
        g_focus = 0;
    if (g_active == window) {
        HWND next = Successor(window);
        g_active = 0;
        if (next) {
            g_handingOver = true;
            Activate(next);
            g_handingOver = false;
        }
    }
}

void ClearFocus()
{
    g_active = 0;
    g_focus = 0;
}

}  // namespace user

HWND SetFocus(HWND window)
{
    kernel::relay::Call call("SetFocus");
    call.hex(window);
    user::Window* target = user::Find(window);
    if (window && !target)
        return call.retHex(0);
    // Focusing a window of another top-level window activates that one first.
    if (target) {
        user::Window* top = user::TopLevel(target);
        if (top && top->handle != user::ActiveWindow())
            user::Activate(top->handle);
        // The activation may have destroyed the window.
        if (!user::Find(window))
            return call.retHex(0);
    }
    return call.retHex(user::MoveFocus(window));
}

HWND GetFocus()
{
    kernel::relay::Call call("GetFocus");
    return call.retHex(user::FocusWindow());
}

HWND GetActiveWindow()
{
    kernel::relay::Call call("GetActiveWindow");
    return call.retHex(user::ActiveWindow());
}

HWND SetActiveWindow(HWND window)
{
    kernel::relay::Call call("SetActiveWindow");
    call.hex(window);
    HWND previous = user::ActiveWindow();
    user::Activate(window);
    return call.retHex(previous);
}
