// The connection to the Wayland compositor, and the globals the display
// uses: the compositor, shared memory, the shells, screen copy, the input
// inhibitor, the seat and the outputs (which may come and go at any time).
#pragma once

#include "wayland_handles.h"
#include "wayland_layout.h"

#include <wayland-client.h>

#include "wlr-input-inhibitor-unstable-v1-client.h"
// The layer shell names an argument "namespace", a word that C++ keeps for itself.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace display {

// One output, as the compositor describes it.
class WaylandOutput {
public:
    WaylandOutput(std::uint32_t name, wl_output* output, zxdg_output_manager_v1* manager);
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    std::uint32_t name() const { return name_; }
    wl_output* output() const { return output_.get(); }
    // The compositor has described it whole at least once.
    bool described() const { return described_; }
    // Its place in the logical layout, and its scale.
    OutputPlace place() const;
    // Its refresh rate in hertz; 0 when not said.
    int refreshHz() const { return refreshMilliHz_ / 1000; }

    std::function<void()> onDescribed;  // called on every complete description

private:
    static const wl_output_listener kOutputListener;
    static const zxdg_output_v1_listener kXdgListener;

    std::uint32_t name_;
    WaylandPtr<wl_output> output_;
    WaylandPtr<zxdg_output_v1> xdg_;
    gdi::Rect geometry_;  // position from wl_output, size from its current mode
    gdi::Rect logical_;   // from xdg-output, where offered
    bool logicalPosition_ = false;
    bool logicalSize_ = false;
    int scale_ = 1;
    int refreshMilliHz_ = 0;
    bool described_ = false;
};

class WaylandConnection {
public:
    // Connects to the compositor WAYLAND_DISPLAY names and learns its
    // globals and outputs; null with the reason when it does not answer.
    static std::unique_ptr<WaylandConnection> Open(std::string& error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_.get(); }
    wl_shm* shm() const { return shm_.get(); }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_.get(); }
    xdg_wm_base* wmBase() const { return wmBase_.get(); }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_.get(); }
    zwlr_input_inhibit_manager_v1* inhibitManager() const { return inhibitManager_.get(); }
    // The user's seat (null where there is none), and what it has: keyboard, pointer.
    wl_seat* seat() const { return seat_.get(); }
    std::uint32_t seatCapabilities() const { return seatCapabilities_; }
    const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return outputs_; }

    // Sends what is queued and waits for the compositor to answer it all;
    // false when the connection is gone.
    bool roundtrip();
    // Sends what is queued; false when the connection is gone.
    bool flush();
    // Reads what the compositor sent, waiting at most timeoutMs (-1: for
    // ever, 0: not at all), and handles it; false when the connection is
    // gone.
    bool dispatch(int timeoutMs);

    // Told of each output once it is described, and again when it changes,
    // and of each output just before it goes.
    std::function<void(WaylandOutput&)> onOutput;
    std::function<void(WaylandOutput&)> onOutputGone;
    // Told when the seat's devices change.
    std::function<void(std::uint32_t)> onSeatCapabilities;

private:
    explicit WaylandConnection(wl_display* display);
    static const wl_registry_listener kRegistryListener;
    static const wl_seat_listener kSeatListener;
    void global(std::uint32_t name, const char* interface, std::uint32_t version);
    void globalGone(std::uint32_t name);
    void addOutput(std::uint32_t name, std::uint32_t version);

    wl_display* display_;
    WaylandPtr<wl_registry> registry_;
    WaylandPtr<wl_compositor> compositor_;
    WaylandPtr<wl_shm> shm_;
    WaylandPtr<zwlr_layer_shell_v1> layerShell_;
    WaylandPtr<xdg_wm_base> wmBase_;
    WaylandPtr<zwlr_screencopy_manager_v1> screencopy_;
    WaylandPtr<zwlr_input_inhibit_manager_v1> inhibitManager_;
    WaylandPtr<zxdg_output_manager_v1> outputManager_;
    WaylandPtr<wl_seat> seat_;
    std::uint32_t seatCapabilities_ = 0;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
};

}  // namespace display
