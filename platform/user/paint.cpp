/*
 * Tracks which parts of each window need painting and hands out the clipped DCs to paint them
 * with. The invalidating functions add screen areas to a window's update region and set its erase
 * and frameDirty flags; TakePaintMessage and UpdateWindow turn these into WM_NCPAINT and WM_PAINT,
 * and BeginPaint uses up the update region. ShowWindowArea and HideWindowArea spare that work for
 * CS_SAVEBITS windows by keeping the pixels underneath. WindowDCs pairs open DCs with their
 * windows until ReleaseDC, EndPaint or ReleaseWindowDCs closes them.
 */
#include "paint.h"

#include "../gdi/dc.h"
#include "../gdi/screen.h"
#include "../kernel/relay.h"

#include <algorithm>
#include <map>

namespace user {

namespace {

// Window DCs handed out by GetDC and BeginPaint, with the window they belong to.
std::map<HDC, HWND>& WindowDCs()
{
    static std::map<HDC, HWND> dcs;
    return dcs;
}

// Without a screen this is an empty rectangle, so a region cut to it is empty too.
gdi::Rect ScreenBounds()
{
    gdi::Screen* screen = gdi::CurrentScreen();
    return screen ? screen->surface().bounds() : gdi::Rect{};
}

bool ShownWithAncestors(const Window& window)
{
    // The walk ends at the first window that is not a child, so a top-level window does not depend
    // on its parent being visible.
    for (const Window* w = &window; w; w = w->child() ? Find(w->parent) : nullptr)
        if (!w->visible())
            return false;
    return true;
}

// Calls f on the window and every descendant, parents before children.
template <class F>
void ForTree(Window& window, F&& f)
{
    // f must not create or destroy windows, because the loop below is still walking the list of
    // children.
    f(window);
    for (HWND child : window.children)
        if (Window* c = Find(child))
            ForTree(*c, f);
}

HDC OpenWindowDC(Window& window, const gdi::Region& clip)
{
    gdi::Rect client = window.clientRect();
    HDC dc = gdi::OpenScreenDC(client.left, client.top, clip);
    if (dc)
        WindowDCs()[dc] = window.handle;
    return dc;
}

}  // namespace

// Works in screen coordinates: the window is cut to the screen and to the client area of each
// ancestor, then loses what visible top-level windows above it cover. A window from 0 to 100 with
// another over 60 to 100 keeps 0 to 60. Its children and siblings are not cut out, so it can draw
// over them.
gdi::Region VisibleRegion(const Window& window, bool clientOnly)
{
    if (!ShownWithAncestors(window))
        return gdi::Region{};
    gdi::Region region(clientOnly ? window.clientRect() : window.rect);
    region.intersect(ScreenBounds());
    const Window* top = &window;
    while (top->child()) {
        top = Find(top->parent);
        region.intersect(top->clientRect());
    }
    // ZOrder starts at the top, so the windows after this one's own top-level window lie beneath
    // it and cover nothing.
    for (HWND above : ZOrder()) {
        if (above == top->handle)
            break;
        const Window& other = Get(above);
        if (other.visible())
            region.subtract(other.rect);
    }
    return region;
}

void InvalidateWindow(Window& window, bool erase)
{
    ForTree(window, [&](Window& w) {
        w.update.unite(w.clientRect());
        // A pending erase is kept even when this request does not ask for one.
        w.erase = w.erase || erase;
        w.frameDirty = true;
    });
}

void InvalidateScreenArea(const gdi::Rect& area, HWND below)
{
    // With 0 every top-level window is considered; otherwise only those after below in the
    // z-order, not below itself.
    bool under = below == 0;
    for (HWND top : ZOrder()) {
        if (!under) {
            under = top == below;
            continue;
        }
        Window& window = Get(top);
        if (!window.visible() || window.rect.intersected(area).empty())
            continue;
        // Hidden descendants are marked as well; TakePaintMessage passes over them until they are
        // shown.
        ForTree(window, [&](Window& w) {
            gdi::Rect part = w.clientRect().intersected(area);
            if (!part.empty()) {
                w.update.unite(part);
                w.erase = true;
            }
            if (!w.rect.intersected(area).empty())
                w.frameDirty = true;
        });
    }
}

// Uses the child's current rectangle, so it has to be called while that still describes the area
// to repaint.
void InvalidateBelow(Window& child)
{
    if (Window* parent = Find(child.parent)) {
        gdi::Rect part = parent->clientRect().intersected(child.rect);
        if (!part.empty()) {
            parent->update.unite(part);
            parent->erase = true;
        }
        // Siblings painted over by the parent's erase paint again.
        for (HWND sibling : parent->children)
            if (sibling != child.handle && !Get(sibling).rect.intersected(part).empty())
                InvalidateWindow(Get(sibling), true);
    }
}

void ShowWindowArea(Window& window)
{
    // Dropped before the early returns, so that a window whose pixels are not saved this time has
    // no old ones for HideWindowArea to put back.
    window.savedBits.reset();
    if (!(window.classStyle & CS_SAVEBITS) || !gdi::CurrentScreen())
        return;
    gdi::Surface& surface = gdi::CurrentScreen()->surface();
    gdi::Rect area = window.rect.intersected(surface.bounds());
    // A window over the whole screen leaves nothing in view worth a frame of
    // memory: what was under it is painted again when it goes.
    if (area.empty() || area == surface.bounds())
        return;
    // Copies what is on the screen now, so this must run before the window itself is drawn. Rows
    // are packed without gaps: an area from 10 to 30 across and 5 to 15 down takes 20 * 10 = 200
    // pixels.
    SavedBits bits{area, {}};
    bits.pixels.reserve(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    for (int y = area.top; y < area.bottom; ++y)
        bits.pixels.insert(bits.pixels.end(), surface.row(y) + area.left, surface.row(y) + area.right);
    window.savedBits = std::move(bits);
}

void HideWindowArea(Window& window)
{
    gdi::Screen* screen = gdi::CurrentScreen();
    // Must be called while the window is still marked visible, or nothing beneath it is restored
    // or repainted.
    if (!screen || !window.visible())
        return;
    gdi::Rect area = window.rect.intersected(screen->surface().bounds());
    // Saved pixels fit only the place they came from; after a move or a resize the area differs
    // and the windows below are repainted instead.
    if (window.savedBits && window.savedBits->area == area) {
        // Give back the covered pixels, except where a window above still shows.
        gdi::Region exposed(area);
        for (HWND above : ZOrder()) {
            if (above == window.handle)
                break;
            if (Get(above).visible())
                exposed.subtract(Get(above).rect);
        }
        gdi::Surface& surface = screen->surface();
        const SavedBits& bits = *window.savedBits;
        for (const gdi::Rect& r : exposed.rects()) {
            for (int y = r.top; y < r.bottom; ++y) {
                // In an area 20 wide starting at (10, 5), the pixel at (12, 7) is at index 2 * 20
                // + 2 = 42.
                const std::uint32_t* source = bits.pixels.data() +
                                              static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.width()) +
                                              static_cast<std::size_t>(r.left - area.left);
                std::copy(source, source + r.width(), surface.row(y) + r.left);
            }
            // The pixels were written straight to the surface, so the screen is told here which
            // part changed.
            screen->damage(r);
        }
        window.savedBits.reset();
        return;
    }
    window.savedBits.reset();
    InvalidateScreenArea(area, window.handle);
}

// Gives one message per call, from the topmost window that needs it, parents before children and a
// window's frame before its client area. The frame flag is cleared here, but the update region
// stays until BeginPaint, so a window that does not call it is offered WM_PAINT again.
bool TakePaintMessage(MSG& msg)
{
    for (HWND top : ZOrder()) {
        Window& window = Get(top);
        if (!window.visible())
            continue;
        Window* found = nullptr;
        UINT message = 0;
        ForTree(window, [&](Window& w) {
            // ForTree cannot stop early, so once a window is found the remaining calls do nothing.
            if (found || !ShownWithAncestors(w))
                return;
            if (w.frameDirty) {
                found = &w;
                message = WM_NCPAINT;
            } else if (!w.update.empty()) {
                found = &w;
                message = WM_PAINT;
            }
        });
        if (found) {
            if (message == WM_NCPAINT)
                found->frameDirty = false;
            msg = MSG{found->handle, message, 0, 0, 0, POINT{}};
            return true;
        }
    }
    return false;
}

void ReleaseWindowDCs(HWND window)
{
    auto& dcs = WindowDCs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->second == window) {
            gdi::CloseScreenDC(it->first);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t LiveWindowDCs() { return WindowDCs().size(); }

}  // namespace user

using namespace user;

HDC GetDC(HWND window)
{
    kernel::relay::Call call("GetDC");
    call.hex(window);
    if (!window) {
        HDC dc = gdi::OpenScreenDC(0, 0, gdi::Region(ScreenBounds()));
        // Recorded under window 0, so that ReleaseDC with a null window finds it.
        if (dc)
            WindowDCs()[dc] = 0;
        return call.retHex(dc);
    }
    Window* w = Find(window);
    if (!w)
        return call.retHex(0);
    return call.retHex(OpenWindowDC(*w, VisibleRegion(*w, true)));
}

int ReleaseDC(HWND window, HDC dc)
{
    kernel::relay::Call call("ReleaseDC");
    call.hex(window).hex(dc);
    auto& dcs = WindowDCs();
    auto it = dcs.find(dc);
    // A DC that is not recorded, or that belongs to another window, is refused with 0 and left as
    // it is.
    if (it == dcs.end() || it->second != window)
        return call.ret(0);
    dcs.erase(it);
    return call.ret(gdi::CloseScreenDC(dc) ? 1 : 0);
}

void InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    kernel::relay::Call call("InvalidateRect");
    call.hex(window);
    if (rect)
        call.rect(*rect);
    else
        call.raw("NULL");
    call.num(erase);
    Window* w = Find(window);
    if (!w)
        return;
    gdi::Rect client = w->clientRect();
    // The rectangle arrives in client coordinates: with the client area starting at 100, a left
    // edge of 5 becomes 105 on the screen.
    gdi::Rect area = rect ? gdi::Rect{client.left + rect->left, client.top + rect->top, client.left + rect->right,
                                      client.top + rect->bottom}
                          : client;
    // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again.
    ForTree(*w, [&](Window& part) {
        gdi::Rect r = part.clientRect().intersected(area);
        if (!r.empty()) {
            part.update.unite(r);
            // Children erase whatever the caller asked, because the parent's painting may have
            // covered them.
            part.erase = part.erase || erase || &part != w;
        }
    });
}

void UpdateWindow(HWND window)
{
    kernel::relay::Call call("UpdateWindow");
    call.hex(window);
    Window* w = Find(window);
    if (!w)
        return;
    // The handles are collected first because the window procedures called below may create or
    // destroy windows. Each handle is then looked up again before use.
    std::vector<HWND> order;
    ForTree(*w, [&](Window& part) { order.push_back(part.handle); });
    for (HWND h : order) {
        Window* part = Find(h);
        if (!part || !ShownWithAncestors(*part))
            continue;
        if (part->frameDirty) {
            // Cleared before the call, so a frame marked again during WM_NCPAINT is not forgotten.
            part->frameDirty = false;
            CallProc(*part, WM_NCPAINT, 0, 0);
        }
        // Handling WM_NCPAINT may have destroyed the window, so part is not used again here.
        if (Find(h) && !Get(h).update.empty())
            CallProc(Get(h), WM_PAINT, 0, 0);
    }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    kernel::relay::Call call("BeginPaint");
    call.hex(window);
    Window* w = Find(window);
    if (!w || !paint)
        return call.retHex(0);
    gdi::Region clip = VisibleRegion(*w, true);
    // Taken from the whole update region, so rcPaint can be larger than the visible part the DC is
    // clipped to.
    gdi::Rect bounds = w->update.boundingBox();
    gdi::Region area;
    for (const gdi::Rect& r : w->update.rects())
        for (const gdi::Rect& v : clip.rects())
            area.unite(r.intersected(v));
    bool erase = w->erase;
    // Emptied before WM_ERASEBKGND is sent, so anything invalidated while erasing stays for the
    // next paint.
    w->update = gdi::Region{};
    w->erase = false;
    HDC dc = OpenWindowDC(*w, area);
    paint->hdc = dc;
    paint->fErase = FALSE;
    gdi::Rect client = w->clientRect();
    bounds = bounds.intersected(client);
    // Made relative to the client area: a left edge at 110 on the screen with the client at 100
    // gives 10.
    paint->rcPaint = RECT{static_cast<std::int16_t>(bounds.left - client.left),
                          static_cast<std::int16_t>(bounds.top - client.top),
                          static_cast<std::int16_t>(bounds.right - client.left),
                          static_cast<std::int16_t>(bounds.bottom - client.top)};
    // A window that does not erase its background is told so in fErase.
    if (erase && dc)
        paint->fErase = CallProc(*w, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
    return call.retHex(dc);
}

void EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    kernel::relay::Call call("EndPaint");
    call.hex(window);
    if (!paint)
        return;
    auto& dcs = WindowDCs();
    auto it = dcs.find(paint->hdc);
    // Only a DC recorded for this window is closed, so a second EndPaint with the same structure
    // does nothing unless the handle has been given out to the window again.
    if (it != dcs.end() && it->second == window) {
        dcs.erase(it);
        gdi::CloseScreenDC(paint->hdc);
    }
}
