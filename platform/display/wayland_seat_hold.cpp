#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_seat_hold.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace display {

namespace {

// libwayland tells each protocol error on standard error itself; the
// refusal that the question below may meet is no news, and is not told.
thread_local bool quietProtocolErrors = false;

void TellProtocolError(const char* format, va_list arguments)
{
    if (!quietProtocolErrors)
        std::vfprintf(stderr, format, arguments);
}

void Say(std::string_view message) { std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data()); }

// Whether another client holds the compositor's input inhibitor, asked by
// taking one on a connection of its own and giving it back at once.
bool HeldElsewhere()
{
    quietProtocolErrors = true;
    struct Loud {
        ~Loud() { quietProtocolErrors = false; }
    } loudAfter;
    std::unique_ptr<wl_display, void (*)(wl_display*)> display(wl_display_connect(nullptr), wl_display_disconnect);
    if (!display)
        return false;
    WaylandPtr<zwlr_input_inhibit_manager_v1> manager;
    WaylandPtr<wl_registry> registry(wl_display_get_registry(display.get()));
    static const wl_registry_listener kListener{
        // global: only the inhibitor's manager is wanted
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
            auto* manager = static_cast<WaylandPtr<zwlr_input_inhibit_manager_v1>*>(data);
            if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) == 0 && !*manager)
                manager->reset(static_cast<zwlr_input_inhibit_manager_v1*>(
                    wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1)));
        },
        // global_remove
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry.get(), &kListener, &manager);
    if (wl_display_roundtrip(display.get()) < 0 || !manager)
        return false;
    WaylandPtr<zwlr_input_inhibitor_v1> inhibitor(zwlr_input_inhibit_manager_v1_get_inhibitor(manager.get()));
    if (wl_display_roundtrip(display.get()) < 0)
        return true;  // refused: another holds it
    // Given back, and the compositor has taken that in before the saver asks on its own connection.
    inhibitor.reset();
    wl_display_roundtrip(display.get());
    return false;
}

}  // namespace

void WaylandSeatHold::prepare()
{
    if (!manager_ || answer_.valid() || elsewhere_)
        return;
    wl_log_set_handler_client(TellProtocolError);
    answer_ = std::async(std::launch::async, HeldElsewhere);
}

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
            Say(kNoInhibitorMessage);
        return;
    }
    if (!elsewhere_) {
        if (!answer_.valid())
            prepare();
        elsewhere_ = answer_.get();
        if (*elsewhere_)
            Say(kInhibitedElsewhereMessage);
    }
    if (!*elsewhere_)
        inhibitor_.reset(zwlr_input_inhibit_manager_v1_get_inhibitor(manager_));
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
