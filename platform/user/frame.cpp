#include "../gdi/screen.h"
#include "focus.h"
#include "paint.h"

namespace user {

namespace {

constexpr gdi::Pixel kFrame = gdi::MakePixel(0, 0, 0);
constexpr gdi::Pixel kDialogFrame = gdi::MakePixel(192, 192, 192);
constexpr gdi::Pixel kActiveCaption = gdi::MakePixel(0, 0, 128);
constexpr gdi::Pixel kInactiveCaption = gdi::MakePixel(255, 255, 255);

void Fill(gdi::Surface& surface, const gdi::Region& clip, const gdi::Rect& area, gdi::Pixel colour)
{
    for (const gdi::Rect& r : clip.rects())
        surface.fill(r.intersected(area), colour);
}

}  // namespace

void PaintFrame(Window& window)
{
    gdi::Screen* screen = gdi::CurrentScreen();
    int frame = window.frameWidth();
    int caption = window.captionHeight();
    if (!screen || (frame == 0 && caption == 0))
        return;
    gdi::Region clip = VisibleRegion(window, false);
    clip.subtract(window.clientRect());
    if (clip.empty())
        return;
    gdi::Surface& surface = screen->surface();
    const gdi::Rect& r = window.rect;
    Fill(surface, clip, r, kFrame);
    if (frame > 1)
        Fill(surface, clip, gdi::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDialogFrame);
    if (caption) {
        bool active = TopLevel(&window) && TopLevel(&window)->handle == ActiveWindow();
        gdi::Rect bar{r.left + frame, r.top + frame, r.right - frame, r.top + frame + caption - 1};
        Fill(surface, clip, bar, active ? kActiveCaption : kInactiveCaption);
    }
    screen->damage(clip.boundingBox());
}

}  // namespace user
