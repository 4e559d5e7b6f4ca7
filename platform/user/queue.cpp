#include "queue.h"

#include "../kernel/clock.h"
#include "../kernel/relay.h"
#include "cursor.h"
#include "desktop_windows.h"
#include "focus.h"
#include "hooks.h"
#include "paint.h"
#include "system_menu.h"
#include "timers.h"
#include "window.h"

#include <deque>

namespace user {

namespace {

struct Queue {
    display::Backend* backend = nullptr;
    std::deque<MSG> posted;
    std::deque<display::InputEvent> input;
    bool quit = false;
    int quitCode = 0;
    ItemClickResolver resolveItem;
    HWND capture = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    WORD buttons = 0;  // MK_ flags of the buttons held
    POINT reported{};  // where the last WM_MOUSEMOVE said the cursor was
    HWND under = 0;    // the window that was last told the cursor is over it
    // The last button press, for telling a double click.
    DWORD lastPressTime = 0;
    int lastPressButton = -1;
    HWND lastPressWindow = 0;
    POINT lastPressAt{};
};

Queue& Q()
{
    static Queue queue;
    return queue;
}

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;

WORD ButtonFlag(int button)
{
    switch (button) {
    case display::InputEvent::Left: return MK_LBUTTON;
    case display::InputEvent::Right: return MK_RBUTTON;
    default: return MK_MBUTTON;
    }
}

UINT ButtonMessage(int button, bool down, bool twice)
{
    UINT base = button == display::InputEvent::Left    ? WM_LBUTTONDOWN
                : button == display::InputEvent::Right ? WM_RBUTTONDOWN
                                                       : WM_MBUTTONDOWN;
    return down ? (twice ? base + 2 : base) : base + 1;
}

WORD MouseKeys()
{
    Queue& q = Q();
    return static_cast<WORD>(q.buttons | (q.shift ? MK_SHIFT : 0) | (q.control ? MK_CONTROL : 0));
}

// The window that pointer input at (x, y) goes to: the capture, else the one under it.
Window* PointerTarget(int x, int y)
{
    if (Window* captured = Find(Q().capture))
        return captured;
    return Find(WindowFromPoint(x, y));
}

LPARAM ClientPoint(const Window& window, int x, int y)
{
    gdi::Rect client = window.clientRect();
    return MAKELONG(static_cast<WORD>(x - client.left), static_cast<WORD>(y - client.top));
}

// The pointer moved, or the windows under it changed: WM_SETCURSOR and a
// WM_MOUSEMOVE for the window under it.
bool TranslateMouseMove(const display::InputEvent& event, MSG& msg)
{
    Queue& q = Q();
    if (!event.fromCursor)
        TrackCursor(event.x, event.y);
    // The window under a still cursor hears of it too when it is another than before.
    POINT at = CursorPosition();
    Window* target = PointerTarget(at.x, at.y);
    HWND handle = target ? target->handle : 0;
    if (at.x == q.reported.x && at.y == q.reported.y && handle == q.under)
        return false;
    q.reported = at;
    q.under = handle;
    if (!target)
        return false;
    // A disabled window sets the cursor but takes no pointer input.
    bool disabled = !target->enabled() && handle != q.capture;
    CallProc(*target, WM_SETCURSOR, handle, MAKELONG(static_cast<WORD>(disabled ? HTERROR : HTCLIENT), WM_MOUSEMOVE));
    // The procedures told first may destroy the target: look it up again by its handle.
    if (disabled || !(target = Find(handle)))
        return false;
    msg = MSG{target->handle, WM_MOUSEMOVE, MouseKeys(), ClientPoint(*target, at.x, at.y), 0, POINT{}};
    return true;
}

// Whether a press of button at `at` on target completes a double click, and
// notes the press for the next one.
bool PressIsDoubleClick(const Window& target, int button, POINT at)
{
    Queue& q = Q();
    DWORD now = kernel::Now();
    bool twice = (target.classStyle & CS_DBLCLKS) && q.lastPressButton == button &&
                 q.lastPressWindow == target.handle && now - q.lastPressTime <= kDoubleClickMs &&
                 std::abs(at.x - q.lastPressAt.x) <= kDoubleClickSlop &&
                 std::abs(at.y - q.lastPressAt.y) <= kDoubleClickSlop;
    // The press after a double click starts afresh.
    q.lastPressButton = twice ? -1 : button;
    q.lastPressWindow = target.handle;
    q.lastPressTime = now;
    q.lastPressAt = at;
    return twice;
}

// A button went down or up over target, or over the capture.
bool TranslateButton(const display::InputEvent& event, MSG& msg)
{
    Queue& q = Q();
    bool down = event.type == display::InputEvent::Type::ButtonDown;
    POINT at = CursorPosition();
    if (down)
        q.buttons |= ButtonFlag(event.button);
    else
        q.buttons &= static_cast<WORD>(~ButtonFlag(event.button));
    Window* target = PointerTarget(at.x, at.y);
    if (!target || (!target->enabled() && target->handle != q.capture))
        return false;
    bool twice = false;
    HWND handle = target->handle;
    if (down) {
        // A press on another program window activates it first.
        Window* top = TopLevel(target);
        if (top && top->handle != ActiveWindow())
            Activate(top->handle);
        if (!(target = Find(handle)))
            return false;
        twice = PressIsDoubleClick(*target, event.button, at);
        CallProc(*target, WM_SETCURSOR, handle, MAKELONG(HTCLIENT, ButtonMessage(event.button, true, false)));
        if (!(target = Find(handle)))
            return false;
        // A left press on the system-menu box is a non-client press there, with the screen point.
        if (ButtonMessage(event.button, true, false) == WM_LBUTTONDOWN && InSystemMenuBox(handle, at.x, at.y)) {
            msg = MSG{handle, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELONG(at.x, at.y), 0, POINT{}};
            return true;
        }
    }
    msg = MSG{target->handle, ButtonMessage(event.button, down, twice), MouseKeys(),
              ClientPoint(*target, at.x, at.y), 0, POINT{}};
    return true;
}

// A key went down or up: a key message for the focus, or a system key message.
bool TranslateKey(const display::InputEvent& event, MSG& msg)
{
    Queue& q = Q();
    bool down = event.type == display::InputEvent::Type::KeyDown;
    q.shift = event.shift;
    q.control = event.ctrl;
    q.alt = event.alt;
    // Keys go to the focus; with no focus, to the active window as system keys.
    HWND target = FocusWindow();
    // F10 and Ctrl+Esc are system keys without Alt, as in Windows; Alt with
    // Ctrl (AltGr) is not one, and types its character.
    bool system = (event.alt && !event.ctrl) || event.vk == VK_F10 || (event.ctrl && event.vk == VK_ESCAPE);
    if (!Find(target)) {
        target = ActiveWindow();
        system = true;
    }
    if (!Find(target))
        return false;
    // The byte of the scan code carries the character the key types, for TranslateMessage.
    DWORD flags = 1u | (static_cast<DWORD>(static_cast<BYTE>(event.ch)) << 16);
    if (event.untypable && down)
        flags |= kUntypableKeyBit;
    if (event.alt)
        flags |= 1u << 29;
    if (!down)
        flags |= (1u << 30) | (1u << 31);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg = MSG{target, message, event.vk, static_cast<LPARAM>(flags), 0, POINT{}};
    return true;
}

// Turns one input event into a message; false when it makes none (no window
// takes it, or it only moved the cursor where it already was).
bool Translate(const display::InputEvent& event, MSG& msg)
{
    using Type = display::InputEvent::Type;
    switch (event.type) {
    case Type::MouseMove:
        return TranslateMouseMove(event, msg);
    case Type::ButtonDown:
    case Type::ButtonUp:
        return TranslateButton(event, msg);
    case Type::KeyDown:
    case Type::KeyUp:
        return TranslateKey(event, msg);
    case Type::CloseRequest: {
        // As Close on the system menu of the window (by default the active
        // one): it decides, and may refuse. A window that its dialog disables
        // takes no command; its dialog comes forward instead.
        HWND target = event.window ? event.window : ActiveWindow();
        Window* window = Find(target);
        if (!window || !window->visible())
            return false;
        if (!window->enabled()) {
            DesktopActivated(target);
            return false;
        }
        msg = MSG{target, WM_SYSCOMMAND, SC_CLOSE, 0, 0, POINT{}};
        return true;
    }
    case Type::Activated:
        DesktopActivated(event.window);
        return false;
    case Type::Moved:
        DesktopMoved(event.window, event.x, event.y);
        return false;
    case Type::ItemClick:
    case Type::Shot:
        return false;
    }
    return false;
}

void Stamp(MSG& msg)
{
    msg.time = kernel::Now();
    msg.pt = CursorPosition();
}

// Takes the next input event off the queue; true when it made a message.
// An item click is replaced by the clicks it stands for.
bool TakeInputEvent(MSG& msg)
{
    Queue& q = Q();
    display::InputEvent event = q.input.front();
    q.input.pop_front();
    if (event.type == display::InputEvent::Type::ItemClick) {
        if (q.resolveItem) {
            std::vector<display::InputEvent> expanded = q.resolveItem(event);
            q.input.insert(q.input.begin(), expanded.begin(), expanded.end());
        }
        return false;
    }
    return Translate(event, msg);
}

// Hands out a message made from input, paint or a timer; a peek leaves it
// at the head of the posted messages so that the next call sees it again.
bool Deliver(MSG& msg, bool remove)
{
    Stamp(msg);
    if (!remove)
        Q().posted.push_front(msg);
    return true;
}

}  // namespace

void SetBackend(display::Backend* backend) { Q().backend = backend; }
display::Backend* CurrentBackend() { return Q().backend; }

void SetItemClickResolver(ItemClickResolver resolver) { Q().resolveItem = std::move(resolver); }

void QueueCursorMove()
{
    display::InputEvent move;
    move.type = display::InputEvent::Type::MouseMove;
    move.fromCursor = true;
    Q().input.push_back(move);
}

void ResetPointer(int x, int y)
{
    TrackCursor(x, y);
    Q().reported = CursorPosition();
    Q().under = 0;
}

bool ShiftDown() { return Q().shift; }
bool ControlDown() { return Q().control; }
bool AltDown() { return Q().alt; }

void SetCaptureWindow(HWND window) { Q().capture = window; }
HWND CaptureWindow() { return Q().capture; }

bool CallMessageFilter(MSG& msg, int code) { return RunMessageFilters(code, msg); }

void ForgetWindowMessages(HWND window)
{
    std::erase_if(Q().posted, [&](const MSG& m) { return m.hwnd == window; });
    if (Q().capture == window)
        Q().capture = 0;
}

void ClearQueue() { Q() = Queue{}; }

bool NextMessage(MSG& msg, bool block, bool remove)
{
    Queue& q = Q();
    for (;;) {
        if (!q.posted.empty()) {
            msg = q.posted.front();
            if (remove)
                q.posted.pop_front();
            return true;
        }
        if (q.quit) {
            msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, 0, POINT{}};
            Stamp(msg);
            if (remove)
                q.quit = false;
            return true;
        }
        if (!q.input.empty()) {
            if (TakeInputEvent(msg))
                return Deliver(msg, remove);
            continue;
        }
        // Input that arrived while the program was busy goes before paint and
        // timer messages. The desktop's windows are brought in line first;
        // nothing between here and the wait below changes them.
        if (q.backend) {
            ArrangeDesktopWindows();
            if (std::optional<display::InputEvent> event = q.backend->wait(kernel::Now())) {
                q.input.push_back(*event);
                continue;
            }
        }
        if (TakePaintMessage(msg) || TakeDueTimer(kernel::Now(), msg))
            return Deliver(msg, remove);
        if (!q.backend)
            return false;
        std::optional<DWORD> deadline = NextTimerDue();
        if (!block)
            deadline = kernel::Now();
        std::optional<display::InputEvent> event = q.backend->wait(deadline);
        if (event)
            q.input.push_back(*event);
        else if (!block)
            return false;
    }
}

}  // namespace user

namespace {

void TraceMsg(kernel::relay::Call& call, const MSG* msg)
{
    if (!call.traced())
        return;
    if (!msg) {
        call.raw("NULL");
        return;
    }
    call.raw("{" + kernel::relay::Call::Hex(msg->hwnd) + ", " + std::to_string(msg->message) + ", " +
             std::to_string(msg->wParam) + ", " + std::to_string(msg->lParam) + ", " + std::to_string(msg->time) +
             ", {" + std::to_string(msg->pt.x) + ", " + std::to_string(msg->pt.y) + "}}");
}

}  // namespace

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last)
{
    kernel::relay::Call call("GetMessage");
    MSG taken{};
    user::NextMessage(taken, true, true);
    if (message)
        *message = taken;
    TraceMsg(call, &taken);
    call.hex(window).num(first).num(last);
    return call.ret<BOOL>(taken.message == WM_QUIT ? FALSE : TRUE);
}

BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove)
{
    kernel::relay::Call call("PeekMessage");
    MSG taken{};
    bool found = user::NextMessage(taken, false, (remove & PM_REMOVE) != 0);
    if (found && message)
        *message = taken;
    TraceMsg(call, found ? &taken : nullptr);
    call.hex(window).num(first).num(last).num(remove);
    return call.ret<BOOL>(found ? TRUE : FALSE);
}

BOOL TranslateMessage(const MSG* message)
{
    kernel::relay::Call call("TranslateMessage");
    TraceMsg(call, message);
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return call.ret<BOOL>(FALSE);
    BYTE character = static_cast<BYTE>((static_cast<DWORD>(message->lParam) >> 16) & 0xFF);
    if (static_cast<DWORD>(message->lParam) & user::kUntypableKeyBit) {
        // No character stands in for it: a window that takes characters refuses it.
        if (SendMessage(message->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)
            MessageBeep(0);
        return call.ret<BOOL>(FALSE);
    }
    if (!character)
        return call.ret<BOOL>(FALSE);
    // The character message comes next, before anything queued after the key.
    MSG typed = *message;
    typed.message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    typed.wParam = character;
    user::Q().posted.push_front(typed);
    return call.ret<BOOL>(TRUE);
}

LONG DispatchMessage(const MSG* message)
{
    kernel::relay::Call call("DispatchMessage");
    TraceMsg(call, message);
    if (!message)
        return call.ret<LONG>(0);
    if (message->message == WM_TIMER) {
        if (TIMERPROC callback = user::TimerCallback(message->hwnd, message->wParam)) {
            kernel::relay::AppCallback app;
            callback(message->hwnd, WM_TIMER, message->wParam, message->time);
            return call.ret<LONG>(0);
        }
    }
    user::Window* window = user::Find(message->hwnd);
    if (!window)
        return call.ret<LONG>(0);
    return call.ret(user::CallProc(*window, message->message, message->wParam, message->lParam));
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("PostMessage");
    call.hex(window).num(message).num(wParam).num(lParam);
    if (window && !user::Find(window))
        return call.ret<BOOL>(FALSE);
    MSG posted{window, message, wParam, lParam, kernel::Now(), user::CursorPosition()};
    user::Q().posted.push_back(posted);
    return call.ret<BOOL>(TRUE);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("SendMessage");
    call.hex(window).num(message).num(wParam).num(lParam);
    user::Window* target = user::Find(window);
    if (!target)
        return call.ret<LRESULT>(0);
    return call.ret(user::CallProc(*target, message, wParam, lParam));
}

void PostQuitMessage(int exitCode)
{
    kernel::relay::Call call("PostQuitMessage");
    call.num(exitCode);
    user::Q().quit = true;
    user::Q().quitCode = exitCode;
}
