#include "../kernel/relay.h"
#include "focus.h"
#include "paint.h"
#include "queue.h"
#include "system_menu.h"
#include "window.h"

#include <algorithm>
#include <vector>

using namespace user;

namespace {

// The four low bits of a system command are Windows' own.
constexpr WPARAM kCommandMask = 0xFFF0;

bool AltHeld(LPARAM lParam) { return (static_cast<DWORD>(lParam) & (1u << 29)) != 0; }

// Windows' system keys: Alt+F4 closes (while Close can be chosen), Alt+Tab
// and Alt+Esc go to the next window and with Shift to the previous one, and
// Ctrl+Esc, which arrives as a system key without Alt, asks for the task list.
UINT SystemKeyCommand(const Window& top, WPARAM key, LPARAM lParam)
{
    bool alt = AltHeld(lParam);
    if (alt && key == VK_F4)
        return CloseEnabled(top.handle) ? SC_CLOSE : 0;
    if (alt && (key == VK_TAB || key == VK_ESCAPE))
        return ShiftDown() ? SC_PREVWINDOW : SC_NEXTWINDOW;
    if (!alt && key == VK_ESCAPE && ControlDown())
        return SC_TASKLIST;
    return 0;
}

// The other window that Alt+Tab or Alt+Esc goes to: the next one below the
// window that can be active (round to the top), or for the previous one the
// lowest. Windows also brings it to the top and sends the window it leaves to
// the bottom; here only the activation moves and the order stays.
HWND SwitchTarget(HWND from, bool next)
{
    const std::vector<HWND>& order = ZOrder();
    std::vector<HWND> candidates;
    auto at = std::find(order.begin(), order.end(), from);
    std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
    for (std::size_t i = 1; i <= order.size(); ++i) {
        Window& w = Get(order[(start + i) % order.size()]);
        if (w.handle != from && w.visible() && w.enabled() && !w.destroying)
            candidates.push_back(w.handle);
    }
    if (candidates.empty())
        return 0;
    return next ? candidates.front() : candidates.back();
}

void RunSystemCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    switch (wParam & kCommandMask) {
    case SC_CLOSE:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return;
    case SC_KEYMENU:
        // Alt with Space opens the system menu; there is no menu bar for other letters.
        if (lParam == ' ')
            TrackSystemMenu(hwnd, true);
        return;
    case SC_MOUSEMENU:
        TrackSystemMenu(hwnd, false);
        return;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        if (HWND target = SwitchTarget(hwnd, (wParam & kCommandMask) == SC_NEXTWINDOW))
            Activate(target);
        return;
    case SC_MOVE:
        // Windows of their own on the desktop are moved by the window manager,
        // from the keyboard as Move does in Windows; on the saver's screen
        // nothing moves.
        if (display::Backend* backend = CurrentBackend(); backend && !Get(hwnd).child())
            backend->moveFromKeyboard(hwnd);
        return;
    default:
        // There is no task list, and windows are not sized, minimized or
        // maximized from the system menu: those commands do nothing here.
        return;
    }
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
}

// 1 when the background was erased.
LRESULT OnEraseBackground(Window& window, HDC dc)
{
    if (!window.background)
        return 0;
    gdi::Rect client = window.clientRect();
    HGDIOBJ previous = SelectObject(dc, window.background);
    PatBlt(dc, 0, 0, client.width(), client.height(), PATCOPY);
    SelectObject(dc, previous);
    return 1;
}

void OnSysKeyDown(Window& window, WPARAM key, LPARAM lParam)
{
    if (Window* top = TopLevel(&window))
        if (UINT command = SystemKeyCommand(*top, key, lParam))
            SendMessage(top->handle, WM_SYSCOMMAND, command, 0);
}

void OnSysChar(Window& window, WPARAM character, LPARAM lParam)
{
    if (character == ' ' && AltHeld(lParam))
        if (Window* top = TopLevel(&window))
            SendMessage(top->handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
}

}  // namespace

// What a window does with a message its procedure hands on.
// Long only as a dispatch table is: one case per message, each a line or a call to its handler.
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
    case WM_PAINT:
        // Nothing to draw by default; painting validates the window.
        OnPaint(hwnd);
        return call.ret<LRESULT>(0);
    case WM_ERASEBKGND:
        // The class background brush fills the client area; without one nothing is erased.
        return call.ret<LRESULT>(OnEraseBackground(*window, static_cast<HDC>(wParam)));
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
        // The system keys ask the window's top-level window for a system command.
        OnSysKeyDown(*window, wParam, lParam);
        return call.ret<LRESULT>(0);
    case WM_SYSCHAR:
        // Alt+Space opens the system menu of the top-level window.
        OnSysChar(*window, wParam, lParam);
        return call.ret<LRESULT>(0);
    case WM_NCLBUTTONDOWN:
        // A press on the system-menu box opens the menu.
        if (wParam == HTSYSMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return call.ret<LRESULT>(0);
    case WM_SYSCOMMAND:
        RunSystemCommand(hwnd, wParam, lParam);
        return call.ret<LRESULT>(0);
    default:
        return call.ret<LRESULT>(0);
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("CallWindowProc");
    call.proc(reinterpret_cast<const void*>(proc)).hex(hwnd).num(message).num(wParam).num(lParam);
    // A subclass chains to the procedure it replaced, often a built-in control's:
    // whose procedure it is decides whether the call is a callback.
    return call.ret(CallProc(proc, !IsSystemProc(proc), hwnd, message, wParam, lParam));
}
