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

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ButtonData& state = State(*window);
    bool groupBox = Kind(*window) == BS_GROUPBOX;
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
        if (groupBox)
            return 0;
        SetFocus(hwnd);
        // The window losing the focus may have destroyed this one.
        if (!Find(hwnd))
            return 0;
        SetCaptureWindow(hwnd);
        state.tracking = true;
        state.pressed = true;
        Repaint(*window);
        return 0;
    case WM_MOUSEMOVE:
        // While held, the button is drawn pressed only with the mouse over it.
        if (state.tracking) {
            gdi::Rect client = window->clientRect();
            int x = client.left + static_cast<std::int16_t>(LOWORD(lParam));
            int y = client.top + static_cast<std::int16_t>(HIWORD(lParam));
            bool inside = client.contains(x, y);
            if (inside != state.pressed) {
                state.pressed = inside;
                Repaint(*window);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        // Letting go over the button clicks it.
        if (state.tracking) {
            bool click = state.pressed;
            state.tracking = false;
            state.pressed = false;
            if (CaptureWindow() == hwnd)
                SetCaptureWindow(0);
            Repaint(*window);
            if (click)
                Click(*window);
        }
        return 0;
    case WM_KEYDOWN:
        // Space presses a focused button; letting it go clicks.
        if (wParam == VK_SPACE && !groupBox) {
            state.spaceDown = true;
            state.pressed = true;
            Repaint(*window);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state.spaceDown) {
            state.spaceDown = false;
            state.pressed = false;
            Repaint(*window);
            Click(*window);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle comes or goes; a press in progress by key is dropped.
        if (message == WM_KILLFOCUS) {
            state.spaceDown = false;
            if (!state.tracking)
                state.pressed = false;
        }
        Repaint(*window);
        return 0;
    case BM_GETCHECK:
        return state.check;
    case BM_SETCHECK:
        if (IsCheckBox(*window) && state.check != wParam) {
            state.check = wParam;
            Repaint(*window);
        }
        return 0;
    case BM_GETSTATE:
        return (state.check & kCheckMask) | (state.pressed ? kStatePushed : 0) | (FocusWindow() == hwnd ? kStateFocus : 0);
    case BM_SETSTYLE:
        // Default or plain push button: the border changes.
        window->style = (window->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
        if (LOWORD(lParam))
            Repaint(*window);
        return 0;
    case WM_SETTEXT:
        Repaint(*window);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace user
