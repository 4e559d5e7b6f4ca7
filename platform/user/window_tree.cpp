// The window tree: windows made and destroyed, top-level windows in their
// z-order, children under their parents.
#include "window.h"

#include "../kernel/relay.h"
#include "focus.h"
#include "message_log.h"
#include "paint.h"
#include "queue.h"
#include "system_menu.h"
#include "timers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace user {

namespace {

std::vector<HWND>& TopLevels()
{
    static std::vector<HWND> order;
    return order;
}

bool Topmost(const Window& window)
{
    if (window.exStyle & WS_EX_TOPMOST)
        return true;
    // A window owned by a topmost window stays above it, so it is topmost too.
    const Window* owner = Find(window.owner);
    return owner && Topmost(*owner);
}

void Unlink(Window& window)
{
    if (window.child()) {
        if (Window* parent = Find(window.parent))
            std::erase(parent->children, window.handle);
    } else {
        std::erase(TopLevels(), window.handle);
    }
}

void Destroy(HWND handle);

// The window hears WM_DESTROY, then its children and theirs, so that all of
// them have heard it before any hears WM_NCDESTROY.
void SendDestroy(HWND handle)
{
    Window* window = Find(handle);
    if (!window || window->destroying)
        return;
    window->destroying = true;

    // Owned windows go first, then the window itself hears WM_DESTROY before its children.
    // They give back what they covered before this one does, so that the screen
    // under both comes back, not this window's pixels saved under them.
    std::vector<HWND> owned;
    for (HWND top : TopLevels())
        if (Get(top).owner == handle)
            owned.push_back(top);
    for (HWND h : owned)
        Destroy(h);
    if (!window->child())
        HideWindowArea(*window);

    CallProc(*window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = Find(handle) ? Find(handle)->children : std::vector<HWND>{};
    for (HWND child : children)
        SendDestroy(child);
}

// The children hear WM_NCDESTROY and go, then the window.
void Release(HWND handle)
{
    std::vector<HWND> children = Find(handle) ? Find(handle)->children : std::vector<HWND>{};
    for (HWND child : children) {
        // A child made while its parent heard WM_DESTROY has not heard it yet.
        SendDestroy(child);
        Release(child);
    }
    Window* window = Find(handle);
    if (!window)
        return;
    CallProc(*window, WM_NCDESTROY, 0, 0);
    window = Find(handle);
    if (!window)
        return;

    KillWindowTimers(handle);
    ForgetWindowMessages(handle);
    ReleaseWindowDCs(handle);
    ForgetSystemMenu(handle);
    WindowDestroyed(handle);
    Unlink(*window);
    kernel::Handles().erase(handle);
    UpdateInputGrab();
    QueueCursorMove();
}

void Destroy(HWND handle)
{
    Window* window = Find(handle);
    if (!window || window->destroying)
        return;
    SendDestroy(handle);
    Release(handle);
}

}  // namespace

Window* Find(HWND window) { return kernel::Handles().get<Window>(window, kernel::ObjectKind::Window); }

Window& Get(HWND window)
{
    Window* found = Find(window);
    // A handle without a window here is the platform's own fault, never its
    // input's: stop, naming it, rather than read through nothing.
    if (!found) {
        std::fprintf(stderr, "pockmark: internal error: window 0x%04X is used after it went\n",
                     static_cast<unsigned>(window));
        std::abort();
    }
    return *found;
}

const std::vector<HWND>& ZOrder() { return TopLevels(); }

void BringToTop(Window& window)
{
    if (window.child())
        return;
    auto& order = TopLevels();
    order.erase(std::remove(order.begin(), order.end(), window.handle), order.end());
    // Topmost windows stay above the others; owned windows stay above their owners.
    auto position = order.begin();
    if (!Topmost(window))
        position = std::find_if(order.begin(), order.end(), [](HWND h) { return !Topmost(Get(h)); });
    order.insert(position, window.handle);
}

Window* TopLevel(Window* window)
{
    while (window && window->child())
        window = Find(window->parent);
    return window;
}

bool IsDescendant(HWND ancestor, HWND window)
{
    for (Window* w = Find(window); w; w = w->child() ? Find(w->parent) : nullptr)
        if (w->handle == ancestor)
            return true;
    return false;
}

LRESULT CallProc(WNDPROC proc, bool appProc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    if (appProc) {
        kernel::relay::AppCallback callback;
        return proc(window, message, wParam, lParam);
    }
    return proc(window, message, wParam, lParam);
}

LRESULT CallProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog::Record(window.handle, message, wParam, lParam);
    return CallProc(window.proc, window.appProc, window.handle, message, wParam, lParam);
}

namespace {

// What a new window takes from its class.
void TakeClass(Window& window, const WindowClass& cls)
{
    window.className = cls.name;
    window.classStyle = cls.style;
    window.background = cls.background;
    window.icon = cls.icon;
    window.cursor = cls.cursor;
    window.proc = cls.proc;
    window.appProc = cls.appProc;
}

// A child is placed in its parent's client area and takes its id from the
// menu argument; a popup is placed on the screen, owned by the top-level
// window of the one given.
void Place(Window& window, DWORD style, const gdi::Rect& place, HWND parent, Window* parentWindow, HMENU menu)
{
    if (style & WS_CHILD) {
        window.parent = parent;
        window.id = menu;
        gdi::Rect client = parentWindow->clientRect();
        window.rect = place.translated(client.left, client.top);
    } else {
        Window* owner = TopLevel(parentWindow);
        window.owner = owner ? owner->handle : 0;
        window.rect = place;
    }
}

}  // namespace

void DestroyAllWindows()
{
    while (!TopLevels().empty())
        Destroy(TopLevels().front());
}

}  // namespace user

using namespace user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    kernel::relay::Call call("CreateWindowEx");
    call.num(static_cast<long>(exStyle)).text(className).text(windowName);
    if (call.traced()) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(style));
        call.raw(text);
    }
    call.num(x).num(y).num(width).num(height).hex(parent).hex(menu).hex(instance).raw(param ? "<data>" : "NULL");

    const WindowClass* cls = className ? FindClass(className) : nullptr;
    if (!cls)
        return call.retHex(0);
    Window* parentWindow = Find(parent);
    // A window that is going away takes no new children: they would outlive it.
    if ((style & WS_CHILD) && (!parentWindow || parentWindow->destroying))
        return call.retHex(0);

    auto owned = std::make_unique<Window>();
    Window& window = *owned;
    TakeClass(window, *cls);
    window.style = style & ~WS_VISIBLE;
    window.exStyle = exStyle;
    window.text = windowName ? windowName : "";
    window.instance = instance;
    Place(window, style, gdi::Rect{x, y, x + width, y + height}, parent, parentWindow, menu);
    HWND handle = kernel::Handles().insert(std::move(owned));
    if (!handle)
        return call.retHex(0);
    window.handle = handle;
    if (window.child())
        parentWindow->children.push_back(handle);
    else
        BringToTop(window);

    // WM_CREATE is handled inside the creation, before the window first shows.
    // Either procedure may destroy the window itself.
    if (CallProc(window, WM_NCCREATE, 0, 0) == 0 || !Find(handle) || CallProc(Get(handle), WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return call.retHex(0);
    }
    if (Find(handle) && (style & WS_VISIBLE))
        ShowWindow(handle, SW_SHOW);
    return call.retHex(Find(handle) ? handle : 0);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND window)
{
    kernel::relay::Call call("DestroyWindow");
    call.hex(window);
    Window* w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    // As on Windows, a child that shows is hidden before it hears WM_DESTROY,
    // and a focus inside it moves to its parent (its own children, going
    // with it, are not hidden one by one).
    if (w->child() && w->visible() && !w->destroying) {
        CallProc(*w, WM_SHOWWINDOW, 0, 0);
        if ((w = Find(window))) {
            w->style &= ~WS_VISIBLE;
            InvalidateBelow(*w);
            WindowHidden(window);
        }
    } else if (!w->child() && !w->destroying) {
        // An active window passes its activation on, and the focus leaves it,
        // before it hears WM_DESTROY. (It gives back the screen it covered
        // later, after the windows it owns.)
        WindowHidden(window);
    }
    Destroy(window);
    return call.ret<BOOL>(TRUE);
}

BOOL IsWindow(HWND window)
{
    kernel::relay::Call call("IsWindow");
    call.hex(window);
    return call.ret<BOOL>(Find(window) && !Find(window)->destroying ? TRUE : FALSE);
}

HWND GetParent(HWND window)
{
    kernel::relay::Call call("GetParent");
    call.hex(window);
    Window* w = Find(window);
    return call.retHex(w ? (w->child() ? w->parent : w->owner) : 0);
}
