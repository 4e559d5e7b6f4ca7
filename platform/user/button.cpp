#include "../gdi/font.h"
#include "../gdi/look.h"
#include "controls.h"
#include "focus.h"
#include "queue.h"

namespace user {

namespace {

class ButtonData : public WindowData {
public:
    UINT check = 0;
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the mouse went down on it and is held
    bool spaceDown = false;
};

ButtonData& State(Window& window) { return DataOf<ButtonData>(window); }

DWORD Kind(const Window& window) { return window.style & BS_TYPEMASK; }

bool IsCheckBox(const Window& window)
{
    DWORD kind = Kind(window);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
           kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

void Repaint(Window& window) { InvalidateRect(window.handle, nullptr, TRUE); }

void Paint(Window& window)
{
    ControlCanvas canvas(window.handle);
    if (!canvas.ready())
        return;
    ButtonData& state = State(window);
    const gdi::Font& font = gdi::DialogFont();
    bool focused = FocusWindow() == window.handle;
    if (Kind(window) == BS_GROUPBOX) {
        gdi::look::PaintGroupBox(canvas.surface(), canvas.clip(), canvas.rect(), window.text, window.enabled(), font);
    } else if (IsCheckBox(window)) {
        gdi::look::CheckBoxState box{state.check != 0, state.pressed, focused, window.enabled()};
        gdi::look::PaintCheckBox(canvas.surface(), canvas.clip(), canvas.rect(), window.text, box, font);
    } else {
        gdi::look::ButtonState button{Kind(window) == BS_DEFPUSHBUTTON, state.pressed, focused, window.enabled()};
        gdi::look::PaintPushButton(canvas.surface(), canvas.clip(), canvas.rect(), window.text, button, font);
    }
}

void Click(Window& window)
{
    if (Kind(window) == BS_AUTOCHECKBOX) {
        // An automatic check box toggles itself before its parent hears of the click.
        State(window).check = State(window).check ? 0 : 1;
        Repaint(window);
    }
    NotifyParent(window, BN_CLICKED);
}

// What the button tells the dialog manager it is, as Windows' buttons answer:
// a push button says whether it is the default one, a radio button says so,
// a group box is static, every other kind is a plain button.
LRESULT DialogCode(const Window& window)
{
    switch (Kind(window)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// BM_GETSTATE's bits beside the check state.
constexpr UINT kCheckMask = 0x0003;
constexpr UINT kStatePushed = 0x0004;
constexpr UINT kStateFocus = 0x0008;

void OnLButtonDown(Window& window)
{
    if (Kind(window) == BS_GROUPBOX)
        return;
    HWND hwnd = window.handle;
    SetFocus(hwnd);
    // The window losing the focus may have destroyed this one.
    if (!Find(hwnd))
        return;
    SetCaptureWindow(hwnd);
    ButtonData& state = State(window);
    state.tracking = true;
    state.pressed = true;
    Repaint(window);
}

void OnMouseMove(Window& window, LPARAM lParam)
{
    ButtonData& state = State(window);
    if (!state.tracking)
        return;
    gdi::Rect client = window.clientRect();
    int x = client.left + static_cast<std::int16_t>(LOWORD(lParam));
    int y = client.top + static_cast<std::int16_t>(HIWORD(lParam));
    bool inside = client.contains(x, y);
    if (inside != state.pressed) {
        state.pressed = inside;
        Repaint(window);
    }
}

void OnLButtonUp(Window& window)
{
    ButtonData& state = State(window);
    if (!state.tracking)
        return;
    bool click = state.pressed;
    state.tracking = false;
    state.pressed = false;
    if (CaptureWindow() == window.handle)
        SetCaptureWindow(0);
    Repaint(window);
    if (click)
        Click(window);
}

void OnKeyDown(Window& window, WPARAM key)
{
    if (key != VK_SPACE || Kind(window) == BS_GROUPBOX)
        return;
    ButtonData& state = State(window);
    state.spaceDown = true;
    state.pressed = true;
    Repaint(window);
}

void OnKeyUp(Window& window, WPARAM key)
{
    ButtonData& state = State(window);
    if (key != VK_SPACE || !state.spaceDown)
        return;
    state.spaceDown = false;
    state.pressed = false;
    Repaint(window);
    Click(window);
}

void OnKillFocus(Window& window)
{
    ButtonData& state = State(window);
    state.spaceDown = false;
    if (!state.tracking)
        state.pressed = false;
    Repaint(window);
}

void OnSetCheck(Window& window, WPARAM check)
{
    ButtonData& state = State(window);
    if (IsCheckBox(window) && state.check != check) {
        state.check = check;
        Repaint(window);
    }
}

LRESULT OnGetState(Window& window)
{
    ButtonData& state = State(window);
    return (state.check & kCheckMask) | (state.pressed ? kStatePushed : 0) |
           (FocusWindow() == window.handle ? kStateFocus : 0);
}

void OnSetStyle(Window& window, WPARAM style, LPARAM lParam)
{
    window.style = (window.style & ~static_cast<DWORD>(BS_TYPEMASK)) | (style & BS_TYPEMASK);
    if (LOWORD(lParam))
        Repaint(window);
}

}  // namespace

// The button control.
// Long only as a dispatch table is: one case per message, each a line or a call to its handler.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_PAINT:
        Paint(*window);
        return 0;
    case WM_ERASEBKGND:
        // The painters fill the whole button.
        return 1;
    case WM_GETDLGCODE:
        return DialogCode(*window);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Pressing takes the focus and holds the mouse until it is let go.
        OnLButtonDown(*window);
        return 0;
    case WM_MOUSEMOVE:
        // While held, the button is drawn pressed only with the mouse over it.
        OnMouseMove(*window, lParam);
        return 0;
    case WM_LBUTTONUP:
        // Letting go over the button clicks it.
        OnLButtonUp(*window);
        return 0;
    case WM_KEYDOWN:
        // Space presses a focused button; letting it go clicks.
        OnKeyDown(*window, wParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(*window, wParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        // The focus rectangle comes.
        Repaint(*window);
        return 0;
    case WM_KILLFOCUS:
        // The focus rectangle goes; a press in progress by key is dropped.
        OnKillFocus(*window);
        return 0;
    case BM_GETCHECK:
        return State(*window).check;
    case BM_SETCHECK:
        // Only the check boxes and radio buttons keep a check.
        OnSetCheck(*window, wParam);
        return 0;
    case BM_GETSTATE:
        return OnGetState(*window);
    case BM_SETSTYLE:
        // Default or plain push button: the border changes.
        OnSetStyle(*window, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        // The new caption is drawn.
        Repaint(*window);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace user
