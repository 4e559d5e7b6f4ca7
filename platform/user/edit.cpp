#include "../gdi/font.h"
#include "../gdi/look.h"
#include "controls.h"
#include "core_dumps.h"
#include "focus.h"
#include "queue.h"

#include <algorithm>

namespace user {

namespace {

constexpr int kDefaultLimit = 30000;
constexpr char kPasswordChar = '*';

class EditData : public WindowData {
public:
    int caret = 0;
    int anchor = 0;  // the other end of the selection
    int limit = kDefaultLimit;
};

EditData& State(Window& window) { return DataOf<EditData>(window); }

bool Password(const Window& window) { return (window.style & ES_PASSWORD) != 0; }

int Length(const Window& window) { return static_cast<int>(window.text.size()); }

void Repaint(Window& window) { InvalidateRect(window.handle, nullptr, TRUE); }

// What the field shows: the text, or one masking character for each of its characters.
std::string Shown(const Window& window)
{
    return Password(window) ? std::string(window.text.size(), kPasswordChar) : window.text;
}

void Paint(Window& window)
{
    ControlCanvas canvas(window.handle);
    if (!canvas.ready())
        return;
    EditData& state = State(window);
    bool focused = FocusWindow() == window.handle;
    gdi::look::EditState edit;
    edit.text = window.text;
    edit.passwordChar = Password(window) ? kPasswordChar : 0;
    edit.caret = focused ? state.caret : -1;
    edit.selectionStart = focused ? std::min(state.caret, state.anchor) : 0;
    edit.selectionEnd = focused ? std::max(state.caret, state.anchor) : 0;
    edit.border = (window.style & WS_BORDER) != 0;
    edit.enabled = window.enabled();
    gdi::look::PaintEdit(canvas.surface(), canvas.clip(), canvas.rect(), edit, gdi::DialogFont());
}

bool DeleteSelection(Window& window)
{
    EditData& state = State(window);
    int start = std::min(state.caret, state.anchor);
    int end = std::max(state.caret, state.anchor);
    if (start == end)
        return false;
    window.text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    state.caret = state.anchor = start;
    return true;
}

void Changed(Window& window)
{
    Repaint(window);
    NotifyParent(window, EN_CHANGE);
}

void MoveCaret(Window& window, int to, bool extend)
{
    EditData& state = State(window);
    state.caret = std::clamp(to, 0, Length(window));
    if (!extend)
        state.anchor = state.caret;
    Repaint(window);
}

void Type(Window& window, char character)
{
    EditData& state = State(window);
    bool removed = DeleteSelection(window);
    // The limit holds typing back; it never cuts a text that is already there.
    if (Length(window) >= state.limit) {
        if (removed)
            Changed(window);
        return;
    }
    window.text.insert(window.text.begin() + state.caret, character);
    state.anchor = ++state.caret;
    Changed(window);
}

int CaretAt(Window& window, int x)
{
    const gdi::Font& font = gdi::DialogFont();
    std::string shown = Shown(window);
    gdi::Rect client = window.clientRect();
    int pen = client.left + 2;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        int width = font.charWidth(shown[static_cast<std::size_t>(i)]);
        if (x < pen + width / 2)
            return i;
        pen += width;
    }
    return static_cast<int>(shown.size());
}

void OnLButtonDown(Window& window, LPARAM lParam)
{
    HWND hwnd = window.handle;
    SetFocus(hwnd);
    // The window losing the focus may have destroyed this one.
    if (Find(hwnd))
        MoveCaret(window, CaretAt(window, window.clientRect().left + static_cast<std::int16_t>(LOWORD(lParam))), false);
}

void OnBackspace(Window& window)
{
    EditData& state = State(window);
    if (!DeleteSelection(window)) {
        if (state.caret == 0)
            return;
        window.text.erase(static_cast<std::size_t>(state.caret - 1), 1);
        state.anchor = --state.caret;
    }
    Changed(window);
}

void OnChar(Window& window, WPARAM character)
{
    if (character == VK_BACK)
        OnBackspace(window);
    else if (static_cast<BYTE>(character) >= 0x20 && character != 0x7F)
        Type(window, static_cast<char>(character));
}

void OnDelete(Window& window)
{
    EditData& state = State(window);
    if (!DeleteSelection(window)) {
        if (state.caret >= Length(window))
            return;
        window.text.erase(static_cast<std::size_t>(state.caret), 1);
    }
    Changed(window);
}

void OnKeyDown(Window& window, WPARAM key)
{
    EditData& state = State(window);
    bool extend = ShiftDown();
    switch (key) {
    case VK_LEFT:
        MoveCaret(window, state.caret - 1, extend);
        break;
    case VK_RIGHT:
        MoveCaret(window, state.caret + 1, extend);
        break;
    case VK_HOME:
        MoveCaret(window, 0, extend);
        break;
    case VK_END:
        MoveCaret(window, Length(window), extend);
        break;
    case VK_DELETE:
        // Delete takes the character after the caret, or the selection.
        OnDelete(window);
        break;
    default:
        break;
    }
}

void OnSetSel(Window& window, LPARAM lParam)
{
    EditData& state = State(window);
    int end = HIWORD(lParam) == 0xFFFF ? Length(window) : HIWORD(lParam);
    state.anchor = std::clamp<int>(LOWORD(lParam), 0, Length(window));
    state.caret = std::clamp(end, 0, Length(window));
    Repaint(window);
}

void OnSetText(Window& window)
{
    EditData& state = State(window);
    state.caret = state.anchor = Length(window);
    Changed(window);
}

}  // namespace

// The edit control.
// Long only as a dispatch table is: one case per message, each a line or a call to its handler.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_CREATE:
        // A password will be typed here: no crash from now on may leave it in a core file.
        if (Password(*window))
            KeepOutOfCoreDumps();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint(*window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // As in Windows, a field takes characters and the arrow keys and has a
        // selection; Tab, Enter and Escape stay with the dialog unless it has
        // several lines.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((window->style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        Repaint(*window);
        NotifyParent(*window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Repaint(*window);
        NotifyParent(*window, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        // A click puts the caret between the characters nearest to it.
        OnLButtonDown(*window, lParam);
        return 0;
    case WM_CHAR:
        // Backspace takes the character before the caret, or the selection; others are typed.
        OnChar(*window, wParam);
        return 0;
    case WM_KEYDOWN:
        // The arrows, Home and End move the caret, Shift extending the selection.
        OnKeyDown(*window, wParam);
        return 0;
    case EM_LIMITTEXT:
        State(*window).limit = wParam ? wParam : kDefaultLimit;
        return 0;
    case EM_SETSEL:
        // The selection runs from the low word to the high word; 0xFFFF is the end of the text.
        OnSetSel(*window, lParam);
        return 0;
    case WM_SETTEXT:
        // New text, set by the program: the caret goes to its end, and the parent hears of the change.
        OnSetText(*window);
        return 0;
    case WM_NCDESTROY:
        // What was typed into a password field does not linger in freed memory.
        if (Password(*window))
            std::fill(window->text.begin(), window->text.end(), '\0');
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace user
