/*
 * Mirrors the emulated screen's top-level windows as xdg_toplevels and fills them from the
 * screen's picture. arrange() brings shown_ in line with the wanted windows, damage() marks what
 * changed, and show() paints the windows whose first configure has come. Window rectangles are in
 * screen pixels, buffers in device pixels (screen pixels times scale_), and the sizes told to the
 * compositor in device pixels divided by bufferScale_. Closes and activations wait in events_,
 * which next() hands out in order of arrival.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_windows.h"

#include "code_page.h"
#include "shown_windows.h"

#include <algorithm>
#include <cstring>

namespace display {

struct WaylandWindows::Shown {
    TopLevelWindow window;
    WaylandWindows* windows = nullptr;
    // Members are destroyed from the last to the first: frames, toplevel, xdg_surface, surface.
    // xdg-shell wants a role object gone before the object it was made from, so this order
    // matters.
    WaylandPtr<wl_surface> surface;
    WaylandPtr<xdg_surface> xdgSurface;
    WaylandPtr<xdg_toplevel> toplevel;
    std::unique_ptr<WaylandFrames> frames;
    bool configured = false;
};

namespace {

const xdg_surface_listener kSurfaceListener{
    // configure: the window may be shown
    [](void* data, xdg_surface* surface, std::uint32_t serial) {
        // xdg-shell wants a configure acknowledged before the commit that answers it. The flag
        // below is never cleared, so later configures are only acknowledged.
        xdg_surface_ack_configure(surface, serial);
        static_cast<WaylandWindows::Shown*>(data)->configured = true;
    },
};

}  // namespace

// scale_ is set first, so the division tests the value already raised to at least 1. Scale 4 on an
// output of scale 2 gives a buffer scale of 2; scale 3 there does not divide evenly and gives 1.
WaylandWindows::WaylandWindows(WaylandConnection& connection, int scale, int outputScale)
    : connection_(connection), scale_(std::max(scale, 1)),
      bufferScale_(outputScale > 1 && scale_ % outputScale == 0 ? outputScale : 1)
{
}

WaylandWindows::~WaylandWindows()
{
    // Dialogs go before their owners.
    shown_.clear();
}

// Null when no shown window has this handle; make() then sets no parent.
WaylandWindows::Shown* WaylandWindows::find(HWND handle) const
{
    for (const auto& shown : shown_)
        if (shown->window.handle == handle)
            return shown.get();
    return nullptr;
}

WaylandWindows::Shown* WaylandWindows::find(wl_surface* surface) const
{
    for (const auto& shown : shown_)
        if (shown->surface.get() == surface)
            return shown.get();
    return nullptr;
}

std::unique_ptr<WaylandWindows::Shown> WaylandWindows::make(const TopLevelWindow& window)
{
    // Static because libwayland keeps the pointer to a listener, not a copy. The data pointer is
    // the Shown on the heap, whose address holds when its unique_ptr is moved.
    static const xdg_toplevel_listener toplevelListener{
        // configure: the window keeps its own size, whatever the compositor suggests
        [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
        // close: as Close on the window's system menu
        [](void* data, xdg_toplevel*) {
            auto* shown = static_cast<Shown*>(data);
            InputEvent close{InputEvent::Type::CloseRequest};
            close.window = shown->window.handle;
            // Only queued: the window itself stays until arrange() is called without it.
            shown->windows->events_.push_back(close);
        },
    };
    auto shown = std::make_unique<Shown>();
    shown->window = window;
    shown->windows = this;
    shown->surface.reset(wl_compositor_create_surface(connection_.compositor()));
    if (bufferScale_ > 1)
        wl_surface_set_buffer_scale(shown->surface.get(), bufferScale_);
    shown->frames = std::make_unique<WaylandFrames>(connection_.shm(), shown->surface.get());
    shown->xdgSurface.reset(xdg_wm_base_get_xdg_surface(connection_.wmBase(), shown->surface.get()));
    xdg_surface_add_listener(shown->xdgSurface.get(), &kSurfaceListener, shown.get());
    shown->toplevel.reset(xdg_surface_get_toplevel(shown->xdgSurface.get()));
    xdg_toplevel_add_listener(shown->toplevel.get(), &toplevelListener, shown.get());
    xdg_toplevel_set_title(shown->toplevel.get(), Utf8FromCp1252(window.title).c_str());
    xdg_toplevel_set_app_id(shown->toplevel.get(), "pockmark");
    // A dialog stays above its owner, and the compositor knows it as the owner's.
    if (Shown* owner = find(window.owner))
        xdg_toplevel_set_parent(shown->toplevel.get(), owner->toplevel.get());
    size(*shown);
    // The first commit, without a buffer, asks the compositor to configure the window.
    wl_surface_commit(shown->surface.get());
    return shown;
}

// Reads shown.window, so that must be up to date before the call. A 300 x 200 window at scale 4
// with buffer scale 2 gets buffers of 1200 x 800 and a fixed size of 600 x 400 surface units.
void WaylandWindows::size(Shown& shown)
{
    int width = std::max(1, shown.window.rect.width() * scale_);
    int height = std::max(1, shown.window.rect.height() * scale_);
    // A fixed size: the window's frame is drawn in it, and tiling compositors float it.
    xdg_toplevel_set_min_size(shown.toplevel.get(), width / bufferScale_, height / bufferScale_);
    xdg_toplevel_set_max_size(shown.toplevel.get(), width / bufferScale_, height / bufferScale_);
    shown.frames->resize(width, height);
}

void WaylandWindows::arrange(const std::vector<TopLevelWindow>& fromTop)
{
    std::vector<std::unique_ptr<Shown>> gone = Rearrange(
        shown_, fromTop,
        [&](Shown& shown, const TopLevelWindow& window) {
            if (shown.window.title != window.title)
                xdg_toplevel_set_title(shown.toplevel.get(), Utf8FromCp1252(window.title).c_str());
            // Title and size are compared before the old description is overwritten below. A
            // window that only moved sends no request: its new rectangle just changes which part
            // of the screen show() copies.
            bool resized =
                shown.window.rect.width() != window.rect.width() || shown.window.rect.height() != window.rect.height();
            shown.window = window;
            if (resized)
                size(shown);
        },
        [&](const TopLevelWindow& window) { return make(window); });
    // Dialogs before their owners: the topmost of what is no longer shown first.
    std::reverse(gone.begin(), gone.end());
    gone.clear();
}

void WaylandWindows::damage(const gdi::Rect& area)
{
    for (auto& shown : shown_) {
        // From screen to window coordinates, then to device pixels. For a window at (100, 50), the
        // change (90, 60)-(120, 70) is cut to (100, 60)-(120, 70), moved to (0, 10)-(20, 20) and,
        // at scale 2, marked as (0, 20)-(40, 40).
        gdi::Rect r = area.intersected(shown->window.rect).translated(-shown->window.rect.left, -shown->window.rect.top);
        if (!r.empty())
            shown->frames->damage(gdi::Rect{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_});
    }
}

bool WaylandWindows::waiting() const
{
    // A window not yet configured counts as waiting, since show() passes over it; with no windows
    // the answer is false.
    return std::any_of(shown_.begin(), shown_.end(),
                       [](const auto& shown) { return !shown->configured || shown->frames->waiting(); });
}

bool WaylandWindows::outstanding() const
{
    // Unlike waiting(), this does not look at configured.
    return std::any_of(shown_.begin(), shown_.end(), [](const auto& shown) { return shown->frames->outstanding(); });
}

bool WaylandWindows::show(const gdi::Surface& screen, std::string& error)
{
    for (auto& shown : shown_) {
        // Attaching a buffer before the first configure is a protocol error in xdg-shell, which
        // would end the connection.
        if (!shown->configured)
            continue;
        const gdi::Rect rect = shown->window.rect;
        // The area is in device pixels of the buffer: at scale 3, column 7 of a window whose left
        // edge is 100 shows screen column 102.
        auto fill = [&](ShmBuffer& buffer, const gdi::Rect& area) {
            // Each pixel of the screen as a square of scale x scale; black off the screen.
            for (int y = area.top; y < area.bottom; ++y) {
                std::uint32_t* row = buffer.row(y);
                int screenY = rect.top + y / scale_;
                for (int x = area.left; x < area.right; ++x) {
                    int screenX = rect.left + x / scale_;
                    row[x] = screen.bounds().contains(screenX, screenY) ? screen.pixel(screenX, screenY) : 0;
                }
            }
        };
        // The first failure ends the round, so the windows after it are not shown in this call.
        if (!shown->frames->show(fill, error))
            return false;
    }
    return true;
}

std::optional<InputEvent> WaylandWindows::next()
{
    if (events_.empty())
        return std::nullopt;
    InputEvent event = events_.front();
    events_.pop_front();
    return event;
}

std::optional<WaylandWindows::Placed> WaylandWindows::locate(wl_surface* surface) const
{
    const Shown* shown = find(surface);
    if (!shown)
        return std::nullopt;
    // At scale 4 and buffer scale 2 the factor is 0.5: 100 surface units are 200 device pixels,
    // thus 50 screen pixels.
    return Placed{shown->window.rect, static_cast<double>(bufferScale_) / scale_};
}

void WaylandWindows::focused(wl_surface* surface)
{
    const Shown* shown = find(surface);
    if (!shown)
        return;
    InputEvent activated{InputEvent::Type::Activated};
    activated.window = shown->window.handle;
    events_.push_back(activated);
}

// The caption is relative to the window's corner, hence the subtraction. False leaves the press to
// the caller: off the caption, on an unknown surface, or without a seat.
bool WaylandWindows::pressed(wl_surface* surface, std::uint32_t serial, int x, int y)
{
    const Shown* shown = find(surface);
    if (!shown || !connection_.seat() ||
        !shown->window.caption.contains(x - shown->window.rect.left, y - shown->window.rect.top))
        return false;
    // The serial must be that of the press, as the compositor may ignore a move without a matching
    // one. The window's rect stays as it is, for Wayland does not tell a client where its windows
    // lie.
    xdg_toplevel_move(shown->toplevel.get(), connection_.seat(), serial);
    return true;
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
