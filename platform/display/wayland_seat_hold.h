// Holding the seat while the saver keeps the input (password protection, or
// the prompt up): the one place where the display asks the compositor to
// give keys and the pointer to no other client. With wlroots' input
// inhibitor (zwlr_input_inhibit_manager_v1) the compositor's own bindings go
// nowhere either. Where none is offered, the saver runs anyway and says once
// that protection then guards only its own surfaces.
#pragma once

#include "wayland_handles.h"

#include "wlr-input-inhibitor-unstable-v1-client.h"

#include <string_view>

namespace display {

// Said once on standard error when the input cannot be held.
constexpr std::string_view kNoInhibitorMessage =
    "pockmark: this Wayland compositor lets other programs take the input (it offers no input inhibitor), so "
    "password protection guards only the saver's own surfaces";

class WaylandSeatHold {
public:
    explicit WaylandSeatHold(zwlr_input_inhibit_manager_v1* manager) : manager_(manager) {}
    WaylandSeatHold(const WaylandSeatHold&) = delete;
    WaylandSeatHold& operator=(const WaylandSeatHold&) = delete;

    void hold(bool held);
    bool held() const { return inhibitor_ != nullptr; }

private:
    zwlr_input_inhibit_manager_v1* manager_;
    WaylandPtr<zwlr_input_inhibitor_v1> inhibitor_;
    bool warned_ = false;
};

}  // namespace display
