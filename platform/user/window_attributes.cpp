// What a window holds beside its place: its text, its words and longs, and
// whether it takes input.
#include "window.h"

#include "../kernel/relay.h"
#include "focus.h"
#include "paint.h"

#include <algorithm>
#include <cstring>

using namespace user;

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

LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    kernel::relay::Call call("GetWindowLongPtr");
    call.hex(window).num(index);
    Window* w = Find(window);
    if (w && index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(call.retProc(w->proc));
    return call.ret<LONG_PTR>(w ? GetWindowLong(window, index) : 0);
}

// Only the procedure can be replaced; any other index, a missing window or
// no procedure at all changes nothing and gives 0.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    kernel::relay::Call call("SetWindowLongPtr");
    WNDPROC proc = reinterpret_cast<WNDPROC>(value);
    call.hex(window).num(index).proc(reinterpret_cast<const void*>(proc));
    Window* w = Find(window);
    if (!w || index != GWLP_WNDPROC || !proc)
        return call.ret<LONG_PTR>(0);
    WNDPROC old = w->proc;
    w->proc = proc;
    w->appProc = !IsSystemProc(proc);
    return reinterpret_cast<LONG_PTR>(call.retProc(old));
}

void SetWindowText(HWND window, LPCSTR text)
{
    kernel::relay::Call call("SetWindowText");
    Window* w = Find(window);
    if (w && (w->style & ES_PASSWORD) && w->className == "edit")
        call.hex(window).secret();
    else
        call.hex(window).text(text);
    if (!w)
        return;
    w->text = text ? text : "";
    // Controls hear of the change (an edit field reports it to its dialog) and repaint.
    CallProc(*w, WM_SETTEXT, 0, 0);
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
        copied = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
        std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
        buffer[copied] = 0;
        kernel::relay::MarkSecret(buffer, static_cast<std::size_t>(size),
                                  w && (w->style & ES_PASSWORD) && w->className == "edit");
    }
    call.text(buffer).num(size);
    return call.ret(copied);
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
