/*
 * Registers the built-in control classes and gives their procedures shared painting and parent
 * notification. A ControlCanvas brackets one paint: its constructor calls BeginPaint and takes the
 * surface, clip and client rectangle, and its destructor reports the damage and calls EndPaint.
 */
#include "controls.h"

#include "../gdi/dc.h"
#include "../gdi/screen.h"
#include "dialog.h"

namespace user {

ControlCanvas::ControlCanvas(HWND control) : control_(control)
{
    HDC dc = BeginPaint(control, &paint_);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    Window* window = Find(control);
    // Returning here leaves surface_ null, so ready() is false and the caller must not draw; the
    // destructor still calls EndPaint.
    if (!context || !window)
        return;
    surface_ = context->surface();
    clip_ = context->clip();
    rect_ = window->clientRect();
}

ControlCanvas::~ControlCanvas()
{
    if (surface_ && !clip_.empty())
        if (gdi::Screen* screen = gdi::CurrentScreen())
            screen->damage(clip_.boundingBox());
    EndPaint(control_, &paint_);
}

void NotifyParent(Window& control, WORD code)
{
    if (Window* parent = Find(control.parent))
        CallProc(*parent, WM_COMMAND, control.id, MAKELONG(control.handle, code));
}

void RegisterControlClasses()
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    auto add = [&](const char* name, WNDPROC proc, UINT style) {
        WindowClass control;
        control.name = name;
        control.proc = proc;
        control.style = style;
        control.cursor = arrow;
        RegisterSystemClass(control);
    };
    add("button", ButtonProc, CS_DBLCLKS);
    add("static", StaticProc, 0);
    add("edit", EditProc, CS_DBLCLKS);
    add("scrollbar", ScrollBarProc, CS_DBLCLKS);
    RegisterDialogClass();
}

}  // namespace user
