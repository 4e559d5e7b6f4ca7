// Where windows are and whether they show: their frames, moves, showing and
// hiding, and the window under a point.
#include "window.h"

#include "../gdi/look.h"
#include "../kernel/relay.h"
#include "focus.h"
#include "paint.h"
#include "queue.h"

namespace user {

namespace {

// A group box only frames the controls inside it: the pointer goes through it
// to them, as its hit test is transparent in Windows.
bool TransparentToPointer(const Window& window)
{
    return window.className == "button" && (window.style & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

// Controls draw their own borders; top-level windows have the frame of the Windows 3.1 look.
int Window::frameWidth() const
{
    if (child())
        return 0;
    if (exStyle & WS_EX_DLGMODALFRAME)
        return gdi::look::kDialogFrame;
    return (style & (WS_BORDER | WS_DLGFRAME)) ? gdi::look::kBorder : 0;
}

int Window::captionHeight() const
{
    return !child() && (style & WS_CAPTION) == WS_CAPTION ? gdi::look::kCaptionHeight - gdi::look::kBorder : 0;
}

gdi::Rect Window::clientRect() const
{
    int frame = frameWidth();
    gdi::Rect r{rect.left + frame, rect.top + frame + captionHeight(), rect.right - frame, rect.bottom - frame};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

HWND WindowFromPoint(int x, int y)
{
    for (HWND top : ZOrder()) {
        Window& window = Get(top);
        if (!window.visible() || !window.rect.contains(x, y))
            continue;
        // Descend into the children under the point; the last painted is on top.
        Window* hit = &window;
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

// While a topmost window covers the whole screen (the saver), it has all the
// keyboard and mouse input, as it would on Windows: no other program gets any.
void UpdateInputGrab()
{
    display::Backend* backend = CurrentBackend();
    if (!backend)
        return;
    gdi::Rect screen = backend->surface().bounds();
    bool covered = false;
    for (HWND top : ZOrder()) {
        const Window& window = Get(top);
        covered = covered || (window.visible() && !window.destroying && (window.exStyle & WS_EX_TOPMOST) &&
                              window.rect.intersected(screen) == screen);
    }
    backend->grabInput(covered);
}

}  // namespace user

using namespace user;

void GetWindowRect(HWND window, LPRECT rect)
{
    kernel::relay::Call call("GetWindowRect");
    Window* w = Find(window);
    if (rect) {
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
        gdi::Rect r = w ? w->clientRect() : gdi::Rect{};
        *rect = RECT{0, 0, static_cast<std::int16_t>(r.width()), static_cast<std::int16_t>(r.height())};
        call.hex(window).rect(*rect);
    }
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
    bool show = command != SW_HIDE;
    if (show == wasVisible)
        return call.ret<BOOL>(wasVisible ? TRUE : FALSE);
    CallProc(*w, WM_SHOWWINDOW, show ? 1 : 0, 0);
    w = Find(window);
    if (!w)
        return call.ret<BOOL>(FALSE);
    if (show) {
        if (!w->child())
            BringToTop(*w);
        ShowWindowArea(*w);
        w->style |= WS_VISIBLE;
        InvalidateWindow(*w, true);
        w->frameDirty = true;
        // A top-level window that shows becomes the active one, unless the program
        // has its own reasons to keep another active.
        if (!w->child() && w->enabled())
            Activate(window);
    } else {
        if (!w->child())
            HideWindowArea(*w);
        w->style &= ~WS_VISIBLE;
        if (w->child())
            InvalidateBelow(*w);
        WindowHidden(window);
    }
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
    if (shown)
        HideWindowArea(*w);
    int originX = 0;
    int originY = 0;
    if (w->child()) {
        gdi::Rect client = Get(w->parent).clientRect();
        originX = client.left;
        originY = client.top;
    }
    gdi::Rect moved{originX + x, originY + y, originX + x + width, originY + y + height};
    int dx = moved.left - w->rect.left;
    int dy = moved.top - w->rect.top;
    w->rect = moved;
    // Children keep their place in the parent's client area.
    std::vector<HWND> pending = w->children;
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
    CallProc(*w, WM_MOVE, 0, MAKELONG(x, y));
    QueueCursorMove();
    return call.ret<BOOL>(TRUE);
}
