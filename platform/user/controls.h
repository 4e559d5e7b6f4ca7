// The built-in controls: push buttons, check boxes and group boxes, static
// text, icons and black rectangles, single-line edit fields and horizontal
// scroll bars.
#pragma once

#include "../gdi/region.h"
#include "../gdi/surface.h"
#include "window.h"

namespace user {

void RegisterControlClasses();

// Tells the control's parent: WM_COMMAND with the control's id and the code.
void NotifyParent(Window& control, WORD code);

// A control's part of the screen while it paints.
class ControlCanvas {
public:
    explicit ControlCanvas(HWND control);
    ~ControlCanvas();
    ControlCanvas(const ControlCanvas&) = delete;
    ControlCanvas& operator=(const ControlCanvas&) = delete;

    bool ready() const { return surface_ != nullptr && !clip_.empty(); }
    gdi::Surface& surface() { return *surface_; }
    const gdi::Region& clip() const { return clip_; }
    // The client area in screen pixels.
    const gdi::Rect& rect() const { return rect_; }

private:
    HWND control_;
    PAINTSTRUCT paint_{};
    gdi::Surface* surface_ = nullptr;
    gdi::Region clip_;
    gdi::Rect rect_;
};

// The window procedures of the control classes.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Where a scripted click on a part of a scroll bar lands; thumb drags go from
// the thumb to the place of the position.
struct ScrollBarPoints {
    int x = 0;
    int y = 0;
    bool drag = false;
    int toX = 0;
    int toY = 0;
};
bool ScrollBarPartPoint(HWND scrollBar, const std::string& part, ScrollBarPoints& points);

}  // namespace user
