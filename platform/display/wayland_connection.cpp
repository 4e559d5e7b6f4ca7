/*
 * Connects to the compositor, binds the globals the display can use and records each output's
 * position, size, scale and refresh rate. Events reach static listeners that get their object as
 * the data pointer, and the handlers run inside roundtrip() or dispatch(). Open() makes two
 * roundtrips before it judges what the compositor offers. Outputs may also come and go later
 * through the same registry handlers, which pass the news on through onOutput and onOutputGone.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace display {

namespace {

// The versions the display is written for; a compositor may offer less.
constexpr std::uint32_t kCompositorVersion = 4;
// Version 4 adds name and description events, and libwayland aborts on an event without a handler,
// so raising this means extending kOutputListener first.
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kLayerShellVersion = 3;
constexpr std::uint32_t kScreencopyVersion = 3;
constexpr std::uint32_t kXdgOutputVersion = 3;

// Binding a higher version than offered is a protocol error that ends the connection, hence the
// smaller of the two: offered 4 and wanted 3 binds 3, offered 2 binds 2.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t offered,
        std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// A compositor may treat a client that leaves pings unanswered as hung.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener{Ping};

}  // namespace

const wl_output_listener WaylandOutput::kOutputListener{
    // geometry: the position in the layout (the logical one from xdg-output wins)
    [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
       const char*, const char*, std::int32_t) {
        auto* self = static_cast<WaylandOutput*>(data);
        // Moves the rectangle but keeps its size, while the mode handler keeps the corner, so the
        // order of the two events does not matter. A 1920 by 1080 output moved from 0,0 to 1920,0
        // ends at 3840,1080.
        self->geometry_ = gdi::Rect{x, y, x + self->geometry_.width(), y + self->geometry_.height()};
    },
    // mode: the current one gives the size in device pixels and the refresh rate
    [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t refresh) {
        auto* self = static_cast<WaylandOutput*>(data);
        if (!(flags & WL_OUTPUT_MODE_CURRENT))
            return;
        self->geometry_.right = self->geometry_.left + width;
        self->geometry_.bottom = self->geometry_.top + height;
        self->refreshMilliHz_ = refresh;
    },
    // done: the description is complete
    [](void* data, wl_output*) {
        auto* self = static_cast<WaylandOutput*>(data);
        // The compositor sends done again after later changes, so onDescribed can run more than
        // once for an output.
        self->described_ = true;
        if (self->onDescribed)
            self->onDescribed();
    },
    // scale
    [](void* data, wl_output*, std::int32_t factor) { static_cast<WaylandOutput*>(data)->scale_ = std::max(factor, 1); },
};

const zxdg_output_v1_listener WaylandOutput::kXdgListener{
    // logical_position
    [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
        auto* self = static_cast<WaylandOutput*>(data);
        self->logical_ = gdi::Rect{x, y, x + self->logical_.width(), y + self->logical_.height()};
        self->logicalPosition_ = true;
    },
    // logical_size
    [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
        auto* self = static_cast<WaylandOutput*>(data);
        self->logical_.right = self->logical_.left + width;
        self->logical_.bottom = self->logical_.top + height;
        self->logicalSize_ = true;
    },
    // done: wl_output's done follows from version 3 on, which is the one waited for
    [](void*, zxdg_output_v1*) {},
    // name, description: not needed
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

// The listeners keep this as their data, so the object must not move once built. Without a
// manager, xdg_ stays empty and place() relies on geometry, mode and scale.
WaylandOutput::WaylandOutput(std::uint32_t name, wl_output* output, zxdg_output_manager_v1* manager)
    : name_(name), output_(output)
{
    wl_output_add_listener(output, &kOutputListener, this);
    if (manager) {
        xdg_.reset(zxdg_output_manager_v1_get_xdg_output(manager, output));
        zxdg_output_v1_add_listener(xdg_.get(), &kXdgListener, this);
    }
}

// Starts from the mode and lets xdg-output replace position and size separately, each if it has
// arrived. A 3840 by 2160 mode at scale 2 gives 1920 by 1080; if xdg-output reports 2560 by 1440,
// that size is used instead. The scale listener keeps the divisor at 1 or more.
OutputPlace WaylandOutput::place() const
{
    OutputPlace place;
    place.scale = scale_;
    // Without xdg-output, the logical size is the mode's size over the scale.
    place.logical = gdi::Rect{geometry_.left, geometry_.top, geometry_.left + geometry_.width() / scale_,
                              geometry_.top + geometry_.height() / scale_};
    if (logicalPosition_)
        place.logical = place.logical.translated(logical_.left - place.logical.left, logical_.top - place.logical.top);
    if (logicalSize_) {
        place.logical.right = place.logical.left + logical_.width();
        place.logical.bottom = place.logical.top + logical_.height();
    }
    return place;
}

const wl_registry_listener WaylandConnection::kRegistryListener{
    [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
        static_cast<WaylandConnection*>(data)->global(name, interface, version);
    },
    [](void* data, wl_registry*, std::uint32_t name) { static_cast<WaylandConnection*>(data)->globalGone(name); },
};

const wl_seat_listener WaylandConnection::kSeatListener{
    // capabilities
    [](void* data, wl_seat*, std::uint32_t capabilities) {
        auto* self = static_cast<WaylandConnection*>(data);
        // Stored as well as passed on, because the first event can come during Open(), before the
        // caller has a connection to set the callback on.
        self->seatCapabilities_ = capabilities;
        if (self->onSeatCapabilities)
            self->onSeatCapabilities(capabilities);
    },
    // name
    [](void*, wl_seat*, const char*) {},
};

std::unique_ptr<WaylandConnection> WaylandConnection::Open(std::string& error)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        error = std::string("no Wayland compositor answers at ") + (name && *name ? name : "wayland-0");
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // The globals first, then what the outputs say of themselves.
    if (!connection->roundtrip() || !connection->roundtrip()) {
        error = "the Wayland compositor closed the connection";
        return nullptr;
    }
    if (!connection->compositor_ || !connection->shm_) {
        error = "the Wayland compositor offers no shared-memory surfaces";
        return nullptr;
    }
    // One shell is enough. The screen copy, seat, input inhibitor and xdg-output may be absent
    // from a connection that opens, so their users have to check.
    if (!connection->layerShell_ && !connection->wmBase_) {
        error = "the Wayland compositor offers neither the layer shell nor xdg-shell";
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display)
{
    registry_.reset(wl_display_get_registry(display));
    wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
}

WaylandConnection::~WaylandConnection()
{
    // Members are destroyed after this body, when the display would already be gone, so the
    // proxies are released by hand before the disconnect.
    outputs_.clear();
    seat_.reset();
    outputManager_.reset();
    inhibitManager_.reset();
    screencopy_.reset();
    wmBase_.reset();
    layerShell_.reset();
    shm_.reset();
    compositor_.reset();
    registry_.reset();
    wl_display_disconnect(display_);
}

void WaylandConnection::global(std::uint32_t name, const char* interface, std::uint32_t version)
{
    // The view makes == compare text rather than addresses. An interface not listed below is
    // ignored.
    std::string_view is = interface;
    wl_registry* registry = registry_.get();
    if (is == wl_compositor_interface.name) {
        compositor_.reset(Bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion));
    } else if (is == wl_shm_interface.name) {
        shm_.reset(Bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
    } else if (is == zwlr_layer_shell_v1_interface.name) {
        layerShell_.reset(
            Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion));
    } else if (is == xdg_wm_base_interface.name) {
        wmBase_.reset(Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1));
        xdg_wm_base_add_listener(wmBase_.get(), &kWmBaseListener, nullptr);
    } else if (is == zwlr_screencopy_manager_v1_interface.name) {
        screencopy_.reset(Bind<zwlr_screencopy_manager_v1>(registry, name, zwlr_screencopy_manager_v1_interface,
                                                           version, kScreencopyVersion));
    } else if (is == zwlr_input_inhibit_manager_v1_interface.name) {
        inhibitManager_.reset(
            Bind<zwlr_input_inhibit_manager_v1>(registry, name, zwlr_input_inhibit_manager_v1_interface, version, 1));
    } else if (is == zxdg_output_manager_v1_interface.name) {
        outputManager_.reset(Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version,
                                                          kXdgOutputVersion));
    } else if (is == wl_seat_interface.name && !seat_) {  // the first seat is the user's
        seat_.reset(Bind<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion));
        wl_seat_add_listener(seat_.get(), &kSeatListener, this);
    } else if (is == wl_output_interface.name) {
        addOutput(name, version);
    }
}

void WaylandConnection::addOutput(std::uint32_t name, std::uint32_t version)
{
    auto* output = Bind<wl_output>(registry_.get(), name, wl_output_interface, version, kOutputVersion);
    // Held by pointer so that the address kept by the listeners and the callback below stays valid
    // when outputs_ grows.
    outputs_.push_back(std::make_unique<WaylandOutput>(name, output, outputManager_.get()));
    WaylandOutput* added = outputs_.back().get();
    // onOutput is looked up at each call, so it can be set after the output was added.
    added->onDescribed = [this, added] {
        if (onOutput)
            onOutput(*added);
    };
}

void WaylandConnection::globalGone(std::uint32_t name)
{
    auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                             [name](const std::unique_ptr<WaylandOutput>& output) { return output->name() == name; });
    if (gone == outputs_.end())
        return;
    // Comes before the erase, while the reference is still valid; pointers kept to this output
    // dangle afterwards.
    if (onOutputGone)
        onOutputGone(**gone);
    outputs_.erase(gone);
}

// Blocks without a time limit until the compositor has answered, running handlers for the events
// that arrive meanwhile.
bool WaylandConnection::roundtrip() { return wl_display_roundtrip(display_) >= 0; }

bool WaylandConnection::flush()
{
    while (wl_display_flush(display_) < 0) {
        // EAGAIN means the socket is full with requests still queued, so wait until it can take
        // more, without a time limit, and try again.
        if (errno != EAGAIN)
            return false;
        pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
        if (poll(&out, 1, -1) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

// Waits up to timeoutMs for events, or without limit if it is negative. True means the connection
// still works, not that something arrived: a timeout or an interrupting signal gives true as well.
bool WaylandConnection::dispatch(int timeoutMs)
{
    // A read cannot be prepared while events are queued, so those are dispatched first. Once it is
    // prepared, each way out must read or cancel, or another reading thread could wait forever.
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0)
            return false;
    // Requests go out before the wait, since the compositor may send nothing until it has them.
    if (!flush()) {
        wl_display_cancel_read(display_);
        return false;
    }
    pollfd in{wl_display_get_fd(display_), POLLIN, 0};
    int ready = poll(&in, 1, timeoutMs);
    if (ready <= 0) {
        wl_display_cancel_read(display_);
        return ready == 0 || errno == EINTR;
    }
    // After a hangup with data left, the last events are still read.
    if (in.revents & (POLLERR | POLLHUP) && !(in.revents & POLLIN)) {
        wl_display_cancel_read(display_);
        return false;
    }
    // Reading just queues the events; their handlers run in the dispatch below. It also ends the
    // prepared read, even on failure, so no cancel follows.
    if (wl_display_read_events(display_) < 0)
        return false;
    return wl_display_dispatch_pending(display_) >= 0;
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
