#include "../kernel/relay.h"
#include "focus.h"
#include "paint.h"
#include "system_menu.h"
#include "window.h"

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("DefWindowProc");
    call.hex(hwnd).num(message).num(wParam).num(lParam);
    Window* window = Find(hwnd);
    if (!window)
        return call.ret<LRESULT>(0);
    switch (message) {
    case WM_NCCREATE:
        // Creation goes on.
        return call.ret<LRESULT>(TRUE);
    case WM_CLOSE:
        // Closing a window destroys it.
        DestroyWindow(hwnd);
        return call.ret<LRESULT>(0);
    case WM_PAINT: {
        // Nothing to draw by default; painting validates the window.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return call.ret<LRESULT>(0);
    }
    case WM_ERASEBKGND: {
        // The class background brush fills the client area; without one nothing is erased.
        if (!window->background)
            return call.ret<LRESULT>(0);
        gdi::Rect client = window->clientRect();
        HDC dc = static_cast<HDC>(wParam);
        HGDIOBJ previous = SelectObject(dc, window->background);
        PatBlt(dc, 0, 0, client.width(), client.height(), PATCOPY);
        SelectObject(dc, previous);
        return call.ret<LRESULT>(1);
    }
    case WM_NCPAINT:
        PaintFrame(*window);
        return call.ret<LRESULT>(0);
    case WM_NCACTIVATE:
        // The caption shows the change; the activation goes on.
        window->frameDirty = true;
        return call.ret<LRESULT>(TRUE);
    case WM_ACTIVATE:
        // An activated window takes the focus unless one of its children has it.
        if (LOWORD(wParam) != WA_INACTIVE && !IsDescendant(hwnd, FocusWindow()))
            MoveFocus(hwnd);
        return call.ret<LRESULT>(0);
    case WM_SETCURSOR:
        // The class cursor shows over the window; a class without one shows none.
        if (window->cursor)
            SetCursor(window->cursor);
        return call.ret<LRESULT>(FALSE);
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window through its system menu, while Close can be chosen.
        if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29))) {
            Window* top = TopLevel(window);
            if (top && CloseEnabled(top->handle))
                SendMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return call.ret<LRESULT>(0);
    case WM_SYSCOMMAND:
        // Of the system commands only Close has a default action here.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return call.ret<LRESULT>(0);
    default:
        return call.ret<LRESULT>(0);
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("CallWindowProc");
    call.proc(reinterpret_cast<const void*>(proc)).hex(hwnd).num(message).num(wParam).num(lParam);
    Window* window = Find(hwnd);
    return call.ret(CallProc(proc, window && window->appProc, hwnd, message, wParam, lParam));
}
