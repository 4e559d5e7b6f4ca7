/*
 * Runs static controls, which show text, an icon or a black rectangle depending on the type bits
 * of the window style. StaticProc finds the window for each message and either answers at once or
 * passes the work to the paint and icon helpers. The icon handle is the only state kept per
 * control. Text and style are read from the window at each paint, so a change needs just an
 * invalidation to appear.
 */
#include "../gdi/font.h"
#include "../gdi/look.h"
#include "../gdi/text_layout.h"
#include "controls.h"
#include "icons.h"

namespace user {

namespace {

class StaticData : public WindowData {
public:
    HICON icon = 0;
};

StaticData& State(Window& window) { return DataOf<StaticData>(window); }

DWORD Kind(const Window& window) { return window.style & SS_TYPEMASK; }

void Paint(Window& window)
{
    ControlCanvas canvas(window.handle);
    if (!canvas.ready())
        return;
    const gdi::Rect& rect = canvas.rect();
    switch (Kind(window)) {
    case SS_ICON:
        // The icon on the dialog's background.
        for (const gdi::Rect& r : canvas.clip().rects())
            canvas.surface().fill(r.intersected(rect), gdi::look::kWindow);
        if (const gdi::look::IconImage* image = IconImageOf(State(window).icon))
            gdi::look::PaintIcon(canvas.surface(), canvas.clip(), rect.left, rect.top, *image);
        return;
    case SS_BLACKRECT:
        gdi::look::PaintBlackRect(canvas.surface(), canvas.clip(), rect);
        return;
    // A kind without a case of its own lands here too and is drawn as left-aligned text.
    default: {
        gdi::TextFormat format;
        format.align = Kind(window) == SS_CENTER ? gdi::TextAlign::Center
                       : Kind(window) == SS_RIGHT ? gdi::TextAlign::Right
                                                  : gdi::TextAlign::Left;
        // Wrapping is off for the two single-line kinds; SS_LEFT, SS_CENTER and SS_RIGHT wrap.
        format.wordWrap = Kind(window) != SS_LEFTNOWORDWRAP && Kind(window) != SS_SIMPLE;
        format.prefix = (window.style & SS_NOPREFIX) == 0;
        gdi::look::PaintStaticText(canvas.surface(), canvas.clip(), rect, window.text, format, window.enabled(),
                                   gdi::DialogFont());
        return;
    }
    }
}

// Returns the icon the control showed before.
HICON OnSetIcon(Window& window, HICON icon)
{
    HICON previous = State(window).icon;
    State(window).icon = icon;
    // The control is resized only if it is an icon control and the handle yields an image; its top
    // left corner stays put. A handle without an image is still stored but leaves the size alone.
    if (Kind(window) == SS_ICON && IconImageOf(icon)) {
        window.rect.right = window.rect.left + gdi::look::kIconSize;
        window.rect.bottom = window.rect.top + gdi::look::kIconSize;
    }
    InvalidateRect(window.handle, nullptr, TRUE);
    return previous;
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_PAINT:
        Paint(*window);
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the erase as dealt with; the drawing waits for WM_PAINT.
        return 1;
    case WM_GETDLGCODE:
        // Every kind of static control is static to the dialog manager: it never takes the focus.
        return DLGC_STATIC;
    case STM_SETICON:
        // An icon control takes the size of its icon.
        return OnSetIcon(*window, wParam);
    case STM_GETICON:
        return State(*window).icon;
    case WM_SETTEXT:
        // The new text is drawn.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace user
