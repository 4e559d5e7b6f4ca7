/*
 * Runs the horizontal scroll bar control: its window procedure turns mouse and key input into
 * WM_HSCROLL messages, and the scroll functions at the end read and set its position and range.
 * Input never changes the stored position; the parent answers a scroll message by calling
 * SetScrollPos, otherwise the thumb stays, or falls back after a drag. A press, the moves and the
 * release share one per-window state. Layout, hit testing and drawing come from gdi::look, so what
 * is painted and what is clicked agree.
 */
#include "../gdi/look.h"
#include "../kernel/relay.h"
#include "controls.h"
#include "queue.h"

#include <algorithm>
#include <optional>

namespace user {

namespace {

using gdi::look::ScrollPart;

// Only SetScrollPos and SetScrollRange write pos, and both keep it between min and max, which may
// be given in either order.
class ScrollBarData : public WindowData {
public:
    int min = 0;
    int max = 100;
    int pos = 0;
    // Stays set from the press to the release; trackPos and grabOffset mean something only while
    // it is Thumb.
    ScrollPart pressed = ScrollPart::None;
    int trackPos = 0;     // where the thumb is dragged to
    int grabOffset = 0;   // from the thumb's left edge to where it was grabbed
    bool keyDown = false;
};

ScrollBarData& State(Window& window) { return DataOf<ScrollBarData>(window); }

bool IsScrollBar(const Window* window) { return window && window->className == "scrollbar"; }

// FALSE asks for no background erase, in line with the WM_ERASEBKGND answer below.
void Repaint(Window& window) { InvalidateRect(window.handle, nullptr, FALSE); }

gdi::look::ScrollBarParts Layout(Window& window, int pos)
{
    ScrollBarData& state = State(window);
    return gdi::look::ScrollBarLayout(window.clientRect(), pos, state.min, state.max, window.enabled());
}

// Tells the parent, as WM_HSCROLL with the code and the position.
void Scroll(Window& window, WORD code, int pos)
{
    if (Window* parent = Find(window.parent))
        CallProc(*parent, WM_HSCROLL, code, MAKELONG(static_cast<WORD>(pos), window.handle));
}

// The bar is horizontal but uses the UP and DOWN names, whose values Windows shares with left and
// right. OnLButtonDown calls this only for the arrows and the shaft, so the default is not reached
// from there.
WORD CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LeftArrow: return SB_LINEUP;
    case ScrollPart::RightArrow: return SB_LINEDOWN;
    case ScrollPart::PageLeft: return SB_PAGEUP;
    case ScrollPart::PageRight: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

void Paint(Window& window)
{
    ControlCanvas canvas(window.handle);
    if (!canvas.ready())
        return;
    ScrollBarData& state = State(window);
    // During a drag the thumb is drawn where the pointer holds it, even if the parent ignores
    // SB_THUMBTRACK and leaves pos alone.
    int pos = state.pressed == ScrollPart::Thumb ? state.trackPos : state.pos;
    gdi::look::PaintScrollBar(canvas.surface(), canvas.clip(), canvas.rect(), pos, state.min, state.max,
                              state.pressed, window.enabled());
}

// The cast keeps the sign, which matters under capture when the pointer is left of the bar: a low
// word of 0xFFF6 is -10, so with the client area at 100 the result is 90, not 65626.
int ScreenX(const Window& window, LPARAM lParam)
{
    return window.clientRect().left + static_cast<std::int16_t>(LOWORD(lParam));
}

int ScreenY(const Window& window, LPARAM lParam)
{
    return window.clientRect().top + static_cast<std::int16_t>(HIWORD(lParam));
}

// Each handler below notes the handle first: a scroll message sent to the
// parent may destroy this scroll bar, and then the Window is gone.
void OnLButtonDown(Window& window, LPARAM lParam)
{
    HWND hwnd = window.handle;
    if (window.style & WS_TABSTOP)
        SetFocus(hwnd);
    // The window losing the focus may have destroyed this one.
    if (!Find(hwnd))
        return;
    ScrollBarData& state = State(window);
    int x = ScreenX(window, lParam);
    gdi::look::ScrollBarParts parts = Layout(window, state.pos);
    ScrollPart part = gdi::look::ScrollBarHit(parts, x, ScreenY(window, lParam));
    if (part == ScrollPart::None)
        return;
    // Capture brings the moves and the release here even when the pointer leaves the bar. It and
    // the pressed part are set before Scroll, since the state may be gone afterwards.
    SetCaptureWindow(hwnd);
    state.pressed = part;
    if (part == ScrollPart::Thumb) {
        state.trackPos = state.pos;
        // Keeps the thumb from jumping to the pointer: grabbed at x 46 with its left edge at 40,
        // the offset is 6, and a move to 66 then asks for the position of a left edge at 60.
        state.grabOffset = x - parts.thumb.left;
    } else {
        Scroll(window, CodeOf(part), state.pos);
    }
    if (Find(hwnd))
        Repaint(window);
}

void OnMouseMove(Window& window, LPARAM lParam)
{
    HWND hwnd = window.handle;
    ScrollBarData& state = State(window);
    if (state.pressed != ScrollPart::Thumb)
        return;
    int position = gdi::look::ScrollBarPositionAt(window.clientRect(), state.min, state.max,
                                                  ScreenX(window, lParam) - state.grabOffset);
    // Several pixels can map to one position, so the parent hears only of changes.
    if (position == state.trackPos)
        return;
    state.trackPos = position;
    Scroll(window, SB_THUMBTRACK, position);
    if (Find(hwnd))
        Repaint(window);
}

void OnLButtonUp(Window& window)
{
    HWND hwnd = window.handle;
    ScrollBarData& state = State(window);
    if (state.pressed == ScrollPart::None)
        return;
    ScrollPart part = state.pressed;
    // Cleared before any message goes out, so a repaint or a move handled meanwhile no longer sees
    // a drag.
    state.pressed = ScrollPart::None;
    if (CaptureWindow() == hwnd)
        SetCaptureWindow(0);
    // The drop position goes out before the repaint, giving the parent the chance to store it with
    // SetScrollPos; if it does not, the thumb is drawn back at pos.
    if (part == ScrollPart::Thumb)
        Scroll(window, SB_THUMBPOSITION, state.trackPos);
    if (Find(hwnd))
        Scroll(window, SB_ENDSCROLL, 0);
    if (Find(hwnd))
        Repaint(window);
}

// The scroll code a key stands for; none for a key the scroll bar leaves alone.
std::optional<WORD> KeyCode(WPARAM key)
{
    switch (key) {
    case VK_LEFT: return SB_LINEUP;
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return std::nullopt;
    }
}

void OnKeyDown(Window& window, WPARAM key)
{
    std::optional<WORD> code = KeyCode(key);
    if (!code)
        return;
    ScrollBarData& state = State(window);
    // Set before Scroll, after which the state may no longer exist. A held key sends a scroll code
    // for each repeat, but its release sends a single SB_ENDSCROLL.
    state.keyDown = true;
    Scroll(window, *code, state.pos);
}

void OnKeyUp(Window& window)
{
    ScrollBarData& state = State(window);
    if (state.keyDown) {
        state.keyDown = false;
        Scroll(window, SB_ENDSCROLL, 0);
    }
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_PAINT:
        Paint(*window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys to the bar instead of moving the focus
        // with them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // A quick second press can arrive as a double click; handling it as a press lets fast clicks
    // on an arrow each scroll.
    case WM_LBUTTONDBLCLK:
        // An arrow or the shaft scrolls at once; the thumb starts a drag.
        OnLButtonDown(*window, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging the thumb reports every new position it passes.
        OnMouseMove(*window, lParam);
        return 0;
    case WM_LBUTTONUP:
        // Letting go ends the scroll; a dragged thumb reports where it was dropped.
        OnLButtonUp(*window);
        return 0;
    case WM_KEYDOWN:
        // With the focus, the keys scroll as the arrows and the shaft do.
        OnKeyDown(*window, wParam);
        return 0;
    case WM_KEYUP:
        // A scroll by key ends when the key is let go.
        OnKeyUp(*window);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Finds the screen point to click for a named part, from the same layout that OnLButtonDown tests
// against. Returns false for another kind of window, an unknown part or an empty one, such as the
// left shaft when the thumb is at its left end.
bool ScrollBarPartPoint(HWND scrollBar, const std::string& part, ScrollBarPoints& points)
{
    Window* window = Find(scrollBar);
    if (!IsScrollBar(window))
        return false;
    ScrollBarData& state = State(*window);
    gdi::look::ScrollBarParts parts = Layout(*window, state.pos);
    auto centre = [&](const gdi::Rect& r, int& x, int& y) {
        // Right and bottom lie just outside the rectangle, hence the -1: edges 10 and 26 give 17.
        x = (r.left + r.right - 1) / 2;
        y = (r.top + r.bottom - 1) / 2;
        return !r.empty();
    };
    if (part == "left")
        return centre(parts.leftArrow, points.x, points.y);
    if (part == "right")
        return centre(parts.rightArrow, points.x, points.y);
    if (part == "pageleft")
        return centre(gdi::Rect{parts.shaft.left, parts.shaft.top, parts.thumb.left, parts.shaft.bottom}, points.x,
                      points.y);
    if (part == "pageright")
        return centre(gdi::Rect{parts.thumb.right, parts.shaft.top, parts.shaft.right, parts.shaft.bottom}, points.x,
                      points.y);
    if (part.rfind("thumb=", 0) == 0) {
        int target = std::atoi(part.c_str() + 6);
        gdi::look::ScrollBarParts there = Layout(*window, std::clamp(target, state.min, state.max));
        points.drag = true;
        // Going from centre to centre makes the grab offset cancel out: a thumb 16 wide at 40 is
        // pressed at 47, offset 7, and let go at 67 for a target at 60, and 67 - 7 is 60.
        return centre(parts.thumb, points.x, points.y) && centre(there.thumb, points.toX, points.toY);
    }
    return false;
}

}  // namespace user

using namespace user;

// Sends no WM_HSCROLL, so the parent can call it while handling one. Returns the previous
// position, or 0 when the window is not a scroll bar control.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    kernel::relay::Call call("SetScrollPos");
    call.hex(window).num(bar).num(position).num(redraw);
    Window* control = Find(window);
    if (bar != SB_CTL || !IsScrollBar(control))
        return call.ret(0);
    ScrollBarData& state = State(*control);
    int previous = state.pos;
    // std::clamp needs its bounds in order, so a reversed range is sorted first: with min 10 and
    // max 0, position 12 becomes 10.
    state.pos = std::clamp(position, std::min(state.min, state.max), std::max(state.min, state.max));
    if (redraw)
        Repaint(*control);
    return call.ret(previous);
}

int GetScrollPos(HWND window, int bar)
{
    kernel::relay::Call call("GetScrollPos");
    call.hex(window).num(bar);
    Window* control = Find(window);
    return call.ret(bar == SB_CTL && IsScrollBar(control) ? State(*control).pos : 0);
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    kernel::relay::Call call("SetScrollRange");
    call.hex(window).num(bar).num(minimum).num(maximum).num(redraw);
    Window* control = Find(window);
    if (bar != SB_CTL || !IsScrollBar(control))
        return;
    ScrollBarData& state = State(*control);
    state.min = minimum;
    state.max = maximum;
    // A position outside the new range moves to its nearest end, without telling the parent: 80
    // becomes 50 when the range shrinks to 0 to 50.
    state.pos = std::clamp(state.pos, std::min(minimum, maximum), std::max(minimum, maximum));
    if (redraw)
        Repaint(*control);
}
