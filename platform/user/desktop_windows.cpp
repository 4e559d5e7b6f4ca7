#include "desktop_windows.h"

#include "../gdi/look.h"
#include "focus.h"
#include "paint.h"
#include "queue.h"
#include "window.h"

#include <vector>

namespace user {

namespace {

// Where a press starts a move: the caption bar beside the system-menu box,
// relative to the window's top left. A disabled window takes no press at all.
gdi::Rect DraggablePart(const Window& window)
{
    if (window.captionHeight() == 0 || !window.enabled())
        return gdi::Rect{};
    gdi::Rect local = window.rect.translated(-window.rect.left, -window.rect.top);
    gdi::look::FrameParts parts = gdi::look::DialogFrameParts(local, true, (window.style & WS_SYSMENU) != 0);
    gdi::Rect caption = parts.caption;
    if (!parts.systemMenu.empty())
        caption.left = std::max(caption.left, parts.systemMenu.right);
    return caption;
}

// The enabled window that a disabled one hands its activation to: the
// topmost shown window it owns, directly or through others, that can take it.
HWND EnabledPopup(HWND window)
{
    for (HWND top : ZOrder()) {
        const Window& candidate = Get(top);
        if (top == window || !candidate.visible() || !candidate.enabled() || candidate.destroying)
            continue;
        for (const Window* owner = Find(candidate.owner); owner; owner = Find(owner->owner))
            if (owner->handle == window)
                return top;
    }
    return 0;
}

}  // namespace

void ArrangeDesktopWindows()
{
    display::Backend* backend = CurrentBackend();
    if (!backend || !backend->showsWindows())
        return;
    std::vector<display::TopLevelWindow> shown;
    for (HWND top : ZOrder()) {
        const Window& window = Get(top);
        if (window.visible() && !window.destroying)
            shown.push_back(display::TopLevelWindow{top, window.rect, window.text, window.owner, DraggablePart(window)});
    }
    backend->arrange(shown, ActiveWindow());
}

void DesktopActivated(HWND handle)
{
    Window* window = Find(handle);
    if (!window || !window->visible() || window->destroying)
        return;
    if (!window->enabled()) {
        handle = EnabledPopup(handle);
        if (!(window = Find(handle)))
            return;
    }
    // A window that comes to the front paints again where others covered it.
    if (ZOrder().front() != handle) {
        BringToTop(*window);
        InvalidateWindow(*window, true);
    }
    Activate(handle);
}

void DesktopMoved(HWND handle, int x, int y)
{
    Window* window = Find(handle);
    if (!window || window->child() || (window->rect.left == x && window->rect.top == y))
        return;
    // What the window covered may have changed since it showed (its owner's
    // frame turned inactive): the windows under it paint again instead.
    window->savedBits.reset();
    MoveWindow(handle, x, y, window->rect.width(), window->rect.height(), TRUE);
}

}  // namespace user
