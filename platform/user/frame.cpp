/*
 * Draws a window's border and caption straight onto the screen surface, limited to the visible
 * parts of the frame.
 */
#include "../gdi/font.h"
#include "../gdi/look.h"
#include "../gdi/screen.h"
#include "focus.h"
#include "paint.h"

namespace user {

void PaintFrame(Window& window)
{
    gdi::Screen* screen = gdi::CurrentScreen();
    if (!screen || (window.frameWidth() == 0 && window.captionHeight() == 0))
        return;
    gdi::Region clip = VisibleRegion(window, false);
    // Taking the client area out leaves only the frame, so drawing it cannot overwrite what the
    // window painted inside.
    clip.subtract(window.clientRect());
    if (clip.empty())
        return;
    Window* top = TopLevel(&window);
    bool active = top && top->handle == ActiveWindow();
    if (window.frameWidth() == gdi::look::kDialogFrame) {
        gdi::look::PaintDialogFrame(screen->surface(), clip, window.rect, window.text, active,
                                    window.captionHeight() > 0, (window.style & WS_SYSMENU) != 0, gdi::CaptionFont());
    } else {
        // A thin border: one black line round the window.
        for (const gdi::Rect& r : clip.rects())
            screen->surface().fill(r.intersected(window.rect), gdi::look::kWindowFrame);
    }
    // One box covers all the pieces, so it can also span the untouched client area.
    screen->damage(clip.boundingBox());
}

}  // namespace user
