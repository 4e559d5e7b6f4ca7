// Holding the seat while the saver keeps the input (password protection, or
// the prompt up): the one place where the display asks the compositor to
// give keys and the pointer to no other client. With wlroots' input
// inhibitor (zwlr_input_inhibit_manager_v1) the compositor's own bindings go
// nowhere either. Where none is offered, the saver runs anyway and says once
// that protection then guards only its own surfaces. Where another program
// (a screen locker) holds the inhibitor already, wlroots would answer a
// second one with an error that ends the connection: that is asked first on
// a connection of its own (while the saver starts, before its surfaces are
// there to lose the focus to the question's own inhibitor), and the saver
// runs without it, saying so once.
#pragma once

#include "wayland_handles.h"

#include "wlr-input-inhibitor-unstable-v1-client.h"

#include <future>
#include <optional>
#include <string_view>

namespace display {

// Said once on standard error when the input cannot be held.
constexpr std::string_view kNoInhibitorMessage =
    "pockmark: this Wayland compositor lets other programs take the input (it offers no input inhibitor), so "
    "password protection guards only the saver's own surfaces";

constexpr std::string_view kInhibitedElsewhereMessage =
    "pockmark: another program holds this Wayland compositor's input inhibitor, so the saver gets no input until "
    "it lets go, and password protection then guards only the saver's own surfaces";

class WaylandSeatHold {
public:
    explicit WaylandSeatHold(zwlr_input_inhibit_manager_v1* manager) : manager_(manager) {}
    WaylandSeatHold(const WaylandSeatHold&) = delete;
    WaylandSeatHold& operator=(const WaylandSeatHold&) = delete;

    // Asks, on a thread of its own, whether another program holds the
    // inhibitor, so that the answer is there when the seat is first held
    // (else it is asked then).
    void prepare();
    void hold(bool held);
    bool held() const { return inhibitor_ != nullptr; }

private:
    zwlr_input_inhibit_manager_v1* manager_;
    WaylandPtr<zwlr_input_inhibitor_v1> inhibitor_;
    bool warned_ = false;
    std::future<bool> answer_;  // whether another program holds it, once asked
    std::optional<bool> elsewhere_;
};

}  // namespace display
