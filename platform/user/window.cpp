/*
 * Keeps the windows and their classes, and carries out the calls that create, show, move and
 * destroy them. Each window is owned by the kernel handle table; top-level windows are also listed
 * in one shared z-order, and children in their parent's list. Creation copies what it needs from
 * the class, links the window and then sends it messages; destruction sends the messages first,
 * then unlinks it and erases the handle. A window procedure may destroy its own window during a
 * call, which is why handles are looked up again after messages are sent.
 */
#include "window.h"

#include "../gdi/look.h"
#include "../kernel/relay.h"
#include "../kernel/strings.h"
#include "focus.h"
#include "message_log.h"
#include "paint.h"
#include "queue.h"
#include "system_menu.h"
#include "timers.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace user {

namespace {

// Both maps are keyed by the upper-case name, so "Button" and "BUTTON" are one class. FindClass
// looks in the program's map first, so a program's class hides a built-in one of the same name.
struct Classes {
    std::map<std::string, WindowClass> app;     // registered by the program, by folded name
    std::map<std::string, WindowClass> system;  // built in: button, edit, static, scrollbar, dialogs
};

Classes& AllClasses()
{
    static Classes classes;
    return classes;
}

// Top-level windows from front to back; WindowFromPoint relies on this order to find the frontmost
// one.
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
    // The recursion climbs the owner chain and ends with false at a window that has no owner.
    return owner && Topmost(*owner);
}

}  // namespace

// Controls draw their own borders; top-level windows have the frame of the Windows 3.1 look.
int Window::frameWidth() const
{
    if (child())
        return 0;
    // The dialog frame is tested first, so it wins when the style asks for a plain border as well.
    if (exStyle & WS_EX_DLGMODALFRAME)
        return gdi::look::kDialogFrame;
    return (style & (WS_BORDER | WS_DLGFRAME)) ? gdi::look::kBorder : 0;
}

int Window::captionHeight() const
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set. Testing for
    // nonzero would give a caption to a window that only has a border.
    return !child() && (style & WS_CAPTION) == WS_CAPTION ? gdi::look::kCaptionHeight - gdi::look::kBorder : 0;
}

gdi::Rect Window::clientRect() const
{
    int frame = frameWidth();
    // The result is in screen coordinates. With a frame of 4 and a caption of 18, a window from
    // (10, 10) to (110, 20) gives left 14, top 32, right 106 and bottom 16. The bottom is then
    // raised to 32, so a window too small for its frame has an empty client area, not a negative
    // one.
    gdi::Rect r{rect.left + frame, rect.top + frame + captionHeight(), rect.right - frame, rect.bottom - frame};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

Window* Find(HWND window) { return kernel::Handles().get<Window>(window, kernel::ObjectKind::Window); }

// The handle must belong to a live window, as those in the z-order and the children lists do; use
// Find when it may be gone.
Window& Get(HWND window) { return *Find(window); }

const std::vector<HWND>& ZOrder() { return TopLevels(); }

void BringToTop(Window& window)
{
    if (window.child())
        return;
    auto& order = TopLevels();
    // Removing the handle first lets the same code place a new window and raise an old one without
    // listing it twice.
    order.erase(std::remove(order.begin(), order.end(), window.handle), order.end());
    // Topmost windows stay above the others; owned windows stay above their owners.
    auto position = order.begin();
    // A topmost window goes to the very front. Another goes just before the first window that is
    // not topmost: with T1, T2, A, B in the list, raising B gives T1, T2, B, A. If all the others
    // are topmost, it goes to the end.
    if (!Topmost(window))
        position = std::find_if(order.begin(), order.end(), [](HWND h) { return !Topmost(Get(h)); });
    order.insert(position, window.handle);
}

// Climbs the parents to the first window that is not a child. Null comes back as null, and so does
// a chain whose parent is gone.
Window* TopLevel(Window* window)
{
    while (window && window->child())
        window = Find(window->parent);
    return window;
}

// A window counts as its own descendant. The climb follows parents and stops at the top-level
// window, so an owned popup is not a descendant of its owner.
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
        // Stays in scope for the whole call into the program's procedure; built-in procedures run
        // without it.
        kernel::relay::AppCallback callback;
        return proc(window, message, wParam, lParam);
    }
    return proc(window, message, wParam, lParam);
}

LRESULT CallProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the procedure runs, so a message sent from inside a handler is logged after
    // the one that caused it.
    MessageLog::Record(window.handle, message, wParam, lParam);
    return CallProc(window.proc, window.appProc, window.handle, message, wParam, lParam);
}

const WindowClass* FindClass(const std::string& name)
{
    std::string key = kernel::UpperText(name);
    auto& classes = AllClasses();
    if (auto it = classes.app.find(key); it != classes.app.end())
        return &it->second;
    if (auto it = classes.system.find(key); it != classes.system.end())
        return &it->second;
    return nullptr;
}

void RegisterSystemClass(const WindowClass& windowClass) { AllClasses().system[kernel::UpperText(windowClass.name)] = windowClass; }

void ClearClasses()
{
    AllClasses().app.clear();
    AllClasses().system.clear();
}

// Counts the program's classes only; the built-in ones are left out.
std::size_t LiveClasses() { return AllClasses().app.size(); }

namespace {

// A group box only frames the controls inside it: the pointer goes through it
// to them, as its hit test is transparent in Windows.
bool TransparentToPointer(const Window& window)
{
    // CreateWindowEx copies className from the class, so this comparison does not depend on the
    // upper or lower case the creator used.
    return window.className == "button" && (window.style & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

HWND WindowFromPoint(int x, int y)
{
    for (HWND top : TopLevels()) {
        Window& window = Get(top);
        if (!window.visible() || !window.rect.contains(x, y))
            continue;
        // Descend into the children under the point; the last painted is on top.
        Window* hit = &window;
        // Each round goes down one level and tries the last child first; the search ends at a
        // level where no child holds the point. Children's rectangles are in screen coordinates,
        // so x and y need no conversion. Disabled windows are found as well, since only
        // visibility, the group box rule and the rectangle are tested.
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (auto it = hit->children.rbegin(); it != hit->children.rend(); ++it) {
                Window& child = Get(*it);
                if (child.visible() && !TransparentToPointer(child) && child.rect.contains(x, y)) {
                    hit = &child;
                    deeper = true;
                    break;
                }
            }
        }
        return hit->handle;
    }
    return 0;
}

namespace {

// While a topmost window covers the whole screen (the saver), it has all the
// keyboard and mouse input, as it would on Windows: no other program gets any.
void UpdateInputGrab()
{
    display::Backend* backend = CurrentBackend();
    if (!backend)
        return;
    gdi::Rect screen = backend->surface().bounds();
    bool covered = false;
    for (HWND top : TopLevels()) {
        const Window& window = Get(top);
        // The intersection equals the screen only if the window covers all of it, though the
        // window may be larger. The style bit must be the window's own; being owned by a topmost
        // window is not enough. A window being destroyed no longer counts, even while it is still
        // in the list.
        covered = covered || (window.visible() && !window.destroying && (window.exStyle & WS_EX_TOPMOST) &&
                              window.rect.intersected(screen) == screen);
    }
    backend->grabInput(covered);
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

// Destroys a window along with the windows it owns and its children. The destroying flag makes a
// nested call for the same window return at once, so a handler that calls DestroyWindow during
// WM_DESTROY does not start the work again.
void Destroy(HWND handle)
{
    Window* window = Find(handle);
    if (!window || window->destroying)
        return;
    window->destroying = true;

    // Owned windows go first, then the window itself hears WM_DESTROY before its children.
    // They give back what they covered before this one does, so that the screen
    // under both comes back, not this window's pixels saved under them.
    std::vector<HWND> owned;
    // The handles are collected first, because each Destroy below removes entries from the list
    // this loop walks.
    for (HWND top : TopLevels())
        if (Get(top).owner == handle)
            owned.push_back(top);
    for (HWND h : owned)
        Destroy(h);
    if (!window->child())
        HideWindowArea(*window);

    CallProc(*window, WM_DESTROY, 0, 0);
    // Read after WM_DESTROY, so children the handler has already destroyed are not in it. It is a
    // copy because each child takes itself out of the parent's list as it goes.
    std::vector<HWND> children = Find(handle) ? Find(handle)->children : std::vector<HWND>{};
    for (HWND child : children)
        Destroy(child);
    window = Find(handle);
    if (!window)
        return;
    // Sent once the children have been destroyed, while the window's own handle still works.
    CallProc(*window, WM_NCDESTROY, 0, 0);
    window = Find(handle);
    if (!window)
        return;

    KillWindowTimers(handle);
    ForgetWindowMessages(handle);
    ReleaseWindowDCs(handle);
    ForgetSystemMenu(handle);
    WindowDestroyed(handle);
    // Unlink reads the window's style and parent, so it has to run before the erase, which ends
    // the window's life. After that, neither the pointer nor the handle may be used.
    Unlink(*window);
    kernel::Handles().erase(handle);
    // With this window gone, another may lie under the pointer, and the screen may no longer be
    // covered.
    UpdateInputGrab();
    QueueCursorMove();
}

}  // namespace

void DestroyAllWindows()
{
    // The front window is fetched anew each round, since destroying one also removes the windows
    // it owns and handlers may change the list.
    while (!TopLevels().empty())
        Destroy(TopLevels().front());
}

}  // namespace user

using namespace user;

BOOL RegisterClass(const WNDCLASS* windowClass)
{
    kernel::relay::Call call("RegisterClass");
    // The structure is spelled out as text only when the call is traced.
    if (call.traced() && windowClass) {
        using kernel::relay::Call;
        auto quoted = [](LPCSTR text) { return text ? Call::Quote(text) : std::string("NULL"); };
        call.raw("{" + std::to_string(windowClass->style) + ", " +
                 Call::ProcText(reinterpret_cast<const void*>(windowClass->lpfnWndProc)) + ", " +
                 std::to_string(windowClass->cbClsExtra) + ", " + std::to_string(windowClass->cbWndExtra) + ", " +
                 Call::Hex(windowClass->hInstance) + ", " + Call::Hex(windowClass->hIcon) + ", " +
                 Call::Hex(windowClass->hCursor) + ", " + Call::Hex(windowClass->hbrBackground) + ", " +
                 quoted(windowClass->lpszMenuName) + ", " + quoted(windowClass->lpszClassName) + "}");
    }
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return call.ret<BOOL>(FALSE);
    std::string key = kernel::UpperText(windowClass->lpszClassName);
    auto& app = AllClasses().app;
    // Only the program's own classes can clash, and they do so whatever the case of the letters. A
    // built-in name is free to register.
    if (app.count(key))
        return call.ret<BOOL>(FALSE);
    WindowClass registered;
    registered.name = windowClass->lpszClassName;
    registered.style = windowClass->style;
    registered.proc = windowClass->lpfnWndProc;
    registered.instance = windowClass->hInstance;
    registered.icon = windowClass->hIcon;
    registered.cursor = windowClass->hCursor;
    registered.background = windowClass->hbrBackground;
    // CallProc uses this flag to tell the program's procedures from the built-in ones.
    registered.appProc = call.fromApp();
    app[key] = registered;
    return call.ret<BOOL>(TRUE);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    kernel::relay::Call call("UnregisterClass");
    call.text(className).hex(instance);
    if (!className)
        return call.ret<BOOL>(FALSE);
    std::string key = kernel::UpperText(className);
    // The class is kept while a top-level window of that class exists.
    for (HWND top : TopLevels())
        if (kernel::UpperText(Get(top).className) == key)
            return call.ret<BOOL>(FALSE);
    // Only the program's map is searched, so naming a built-in class removes nothing and returns
    // FALSE.
    return call.ret<BOOL>(AllClasses().app.erase(key) ? TRUE : FALSE);
}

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
    window.className = cls->name;
    window.classStyle = cls->style;
    window.background = cls->background;
    window.icon = cls->icon;
    window.cursor = cls->cursor;
    window.proc = cls->proc;
    window.appProc = cls->appProc;
    // WS_VISIBLE is held back until the ShowWindow call at the end. With the bit already set, that
    // call would see no change and return before activating or painting anything.
    window.style = style & ~WS_VISIBLE;
    window.exStyle = exStyle;
    window.text = windowName ? windowName : "";
    window.instance = instance;
    if (style & WS_CHILD) {
        window.parent = parent;
        // For a child window the menu argument carries the control's id.
        window.id = menu;
        // A child's position is given relative to the parent's client area but stored in screen
        // coordinates: with the client corner at (14, 32), a child at (10, 5) is stored at (24,
        // 37).
        gdi::Rect client = parentWindow->clientRect();
        window.rect = gdi::Rect{client.left + x, client.top + y, client.left + x + width, client.top + y + height};
    } else {
        // A popup's owner is the top-level window of the one given.
        Window* owner = TopLevel(parentWindow);
        window.owner = owner ? owner->handle : 0;
        window.rect = gdi::Rect{x, y, x + width, y + height};
    }
    // The handle table now owns the window. The reference stays good because only the pointer
    // moves, not the object. If no handle is given out, nothing has been linked yet, so there is
    // nothing to undo.
    HWND handle = kernel::Handles().insert(std::move(owned));
    if (!handle)
        return call.retHex(0);
    window.handle = handle;
    // Linking comes before the first message, so the procedure already finds the window in its
    // list, and a failed creation can be undone by the normal destruction.
    if (window.child())
        parentWindow->children.push_back(handle);
    else
        BringToTop(window);

    // WM_CREATE is handled inside the creation, before the window first shows.
    // Either procedure may destroy the window itself.
    if (CallProc(window, WM_NCCREATE, 0, 0) == 0 || !Find(handle) || CallProc(Get(handle), WM_CREATE, 0, 0) == -1) {
        // Reached when WM_NCCREATE returns 0 or WM_CREATE returns -1. If the procedure has already
        // destroyed the window, this call finds no handle and does nothing.
        DestroyWindow(handle);
        return call.retHex(0);
    }
    if (Find(handle) && (style & WS_VISIBLE))
        ShowWindow(handle, SW_SHOW);
    // Showing the window runs its procedure again, so it may be gone by now; the caller then gets
    // 0.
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
    if (!Find(window))
        return call.ret<BOOL>(FALSE);
    // For a window already being destroyed this returns at once, and the caller still gets TRUE.
    Destroy(window);
    return call.ret<BOOL>(TRUE);
}

BOOL IsWindow(HWND window)
{
    kernel::relay::Call call("IsWindow");
    call.hex(window);
    // A window in the middle of its destruction is reported as gone, although Find still returns
    // it for its handlers.
    return call.ret<BOOL>(Find(window) && !Find(window)->destroying ? TRUE : FALSE);
}

HWND GetParent(HWND window)
{
    kernel::relay::Call call("GetParent");
    call.hex(window);
    Window* w = Find(window);
    return call.retHex(w ? (w->child() ? w->parent : w->owner) : 0);
}

WORD GetWindowWord(HWND window, int index)
{
    kernel::relay::Call call("GetWindowWord");
    call.hex(window).num(index);
    Window* w = Find(window);
    if (!w)
        return call.ret<WORD>(0);
    switch (index) {
    case GWW_HINSTANCE:
        return call.retHex(w->instance);
    case GWW_HWNDPARENT:
        // The parent of a child window; a popup's owner counts as its parent here.
        return call.retHex(w->child() ? w->parent : w->owner);
    case GWW_ID:
        return call.ret<WORD>(w->id);
    // An index not handled here gives 0, the same answer as for a dead handle.
    default:
        return call.ret<WORD>(0);
    }
}

LONG GetWindowLong(HWND window, int index)
{
    kernel::relay::Call call("GetWindowLong");
    call.hex(window).num(index);
    Window* w = Find(window);
    if (!w)
        return call.ret<LONG>(0);
    switch (index) {
    case GWL_STYLE:
        return call.ret(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return call.ret(static_cast<LONG>(w->exStyle));
    default:
        return call.ret<LONG>(0);
    }
}

void SetWindowText(HWND window, LPCSTR text)
{
    kernel::relay::Call call("SetWindowText");
    Window* w = Find(window);
    // The text of a password field is kept out of the trace.
    if (w && (w->style & ES_PASSWORD) && w->className == "edit")
        call.hex(window).secret();
    else
        call.hex(window).text(text);
    if (!w)
        return;
    // Stored before WM_SETTEXT is sent, because the message carries no text: the procedure has to
    // read it from the window.
    w->text = text ? text : "";
    // Controls hear of the change (an edit field reports it to its dialog) and repaint.
    CallProc(*w, WM_SETTEXT, 0, 0);
    // The handler may have destroyed the window. A child is repainted whole, while a top-level
    // window shows its text in the caption and needs only its frame redrawn.
    if (Find(window)) {
        if (Get(window).child())
            InvalidateWindow(Get(window), true);
        else
            Get(window).frameDirty = true;
    }
}

int GetWindowText(HWND window, LPSTR buffer, int size)
{
    kernel::relay::Call call("GetWindowText");
    call.hex(window);
    Window* w = Find(window);
    int copied = 0;
    if (buffer && size > 0) {
        std::string text = w ? w->text : std::string();
        // One place is kept for the closing zero: with size 5, "Settings" is cut to "Sett" and the
        // result is 4. A dead handle gives an empty string and 0.
        copied = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
        std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
        buffer[copied] = 0;
        // The buffer's secret mark is settled before its text goes to the trace below.
        kernel::relay::MarkSecret(buffer, static_cast<std::size_t>(size),
                                  w && (w->style & ES_PASSWORD) && w->className == "edit");
    }
    call.text(buffer).num(size);
    return call.ret(copied);
}

void GetWindowRect(HWND window, LPRECT rect)
{
    kernel::relay::Call call("GetWindowRect");
    Window* w = Find(window);
    if (rect) {
        // A dead handle gives a rectangle of zeros. The edges are in screen coordinates and are
        // narrowed to 16 bits on the way out.
        gdi::Rect r = w ? w->rect : gdi::Rect{};
        *rect = RECT{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                     static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
        call.hex(window).rect(*rect);
    }
}

void GetClientRect(HWND window, LPRECT rect)
{
    kernel::relay::Call call("GetClientRect");
    Window* w = Find(window);
    if (rect) {
        // Only the size is passed on, since client coordinates start at (0, 0).
        gdi::Rect r = w ? w->clientRect() : gdi::Rect{};
        *rect = RECT{0, 0, static_cast<std::int16_t>(r.width()), static_cast<std::int16_t>(r.height())};
        call.hex(window).rect(*rect);
    }
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    kernel::relay::Call call("EnableWindow");
    call.hex(window).num(enable);
    Window* w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    bool wasDisabled = !w->enabled();
    bool disable = !enable;
    // Messages and repainting follow only a real change. The result is the state before the call:
    // TRUE if the window was disabled.
    if (wasDisabled != disable) {
        if (disable)
            w->style |= WS_DISABLED;
        else
            w->style &= ~WS_DISABLED;
        // A window that loses its ability to take input loses the focus too.
        if (disable)
            WindowDisabled(window);
        // The focus leaving may have taken the window with it.
        if (Find(window))
            CallProc(Get(window), WM_ENABLE, enable ? 1 : 0, 0);
        // Looked up once more, because the WM_ENABLE handler may have destroyed the window too.
        if (Find(window))
            InvalidateWindow(Get(window), true);
    }
    return call.ret<BOOL>(wasDisabled ? TRUE : FALSE);
}

BOOL IsWindowEnabled(HWND window)
{
    kernel::relay::Call call("IsWindowEnabled");
    call.hex(window);
    Window* w = Find(window);
    return call.ret<BOOL>(w && w->enabled() ? TRUE : FALSE);
}

BOOL IsWindowVisible(HWND window)
{
    kernel::relay::Call call("IsWindowVisible");
    call.hex(window);
    Window* w = Find(window);
    return call.ret<BOOL>(w && w->visible() ? TRUE : FALSE);
}

BOOL ShowWindow(HWND window, int command)
{
    kernel::relay::Call call("ShowWindow");
    call.hex(window).num(command);
    Window* w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    bool wasVisible = w->visible();
    // Every command other than SW_HIDE counts as showing the window.
    bool show = command != SW_HIDE;
    // Without a change nothing is sent, and a window that is already visible is not raised or
    // activated.
    if (show == wasVisible)
        return call.ret<BOOL>(wasVisible ? TRUE : FALSE);
    CallProc(*w, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer cannot be
    // trusted.
    w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    if (show) {
        if (!w->child())
            BringToTop(*w);
        // Runs before the window counts as visible and is painted, so that what it covers can be
        // kept first.
        ShowWindowArea(*w);
        w->style |= WS_VISIBLE;
        InvalidateWindow(*w, true);
        w->frameDirty = true;
        // A top-level window that shows becomes the active one, unless the program
        // has its own reasons to keep another active.
        if (!w->child() && w->enabled())
            Activate(window);
    } else {
        // A top-level window gives back the screen it covered. A child has nothing saved, so what
        // lies below it is repainted instead, once its visible bit is cleared.
        if (!w->child())
            HideWindowArea(*w);
        w->style &= ~WS_VISIBLE;
        if (w->child())
            InvalidateBelow(*w);
        WindowHidden(window);
    }
    // The set of visible windows has changed, so the input grab and the window under the pointer
    // are worked out again.
    UpdateInputGrab();
    QueueCursorMove();
    return call.ret<BOOL>(wasVisible ? TRUE : FALSE);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    kernel::relay::Call call("MoveWindow");
    call.hex(window).num(x).num(y).num(width).num(height).num(repaint);
    Window* w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    bool shown = w->visible() && !w->child();
    // The old area has to be given back while the rectangle still describes it; the new area is
    // taken further down, after the rectangle has changed.
    if (shown)
        HideWindowArea(*w);
    int originX = 0;
    int originY = 0;
    if (w->child()) {
        // As in CreateWindowEx, a child's x and y count from the parent's client corner.
        gdi::Rect client = Get(w->parent).clientRect();
        originX = client.left;
        originY = client.top;
    }
    gdi::Rect moved{originX + x, originY + y, originX + x + width, originY + y + height};
    // Stored rectangles are in screen coordinates, so everything inside the window must shift by
    // the same distance: moving the left edge from 14 to 50 gives dx 36. A pure resize gives 0 and
    // leaves the children where they are.
    int dx = moved.left - w->rect.left;
    int dy = moved.top - w->rect.top;
    w->rect = moved;
    // Children keep their place in the parent's client area.
    std::vector<HWND> pending = w->children;
    // Walks the whole subtree with a work list: each window taken off is shifted once and its own
    // children are added.
    while (!pending.empty()) {
        Window& child = Get(pending.back());
        pending.pop_back();
        child.rect = child.rect.translated(dx, dy);
        pending.insert(pending.end(), child.children.begin(), child.children.end());
    }
    if (shown)
        ShowWindowArea(*w);
    if (w->visible()) {
        InvalidateWindow(*w, true);
        w->frameDirty = true;
    }
    // Sent when the window and its children are already in place. It carries x and y as the caller
    // gave them, so for a child they are relative to the parent.
    CallProc(*w, WM_MOVE, 0, MAKELONG(x, y));
    QueueCursorMove();
    return call.ret<BOOL>(TRUE);
}
