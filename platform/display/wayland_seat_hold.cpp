#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_seat_hold.h"

#include <cstdio>
#include <utility>

namespace display {

void WaylandSeatHold::hold(bool held)
{
    if (!held) {
        inhibitor_.reset();
        return;
    }
    if (inhibitor_)
        return;
    if (!manager_) {
        if (!std::exchange(warned_, true))
            std::fprintf(stderr, "%.*s\n", static_cast<int>(kNoInhibitorMessage.size()), kNoInhibitorMessage.data());
        return;
    }
    inhibitor_.reset(zwlr_input_inhibit_manager_v1_get_inhibitor(manager_));
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
