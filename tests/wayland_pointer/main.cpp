// The tests' own pointer on a Wayland compositor: a virtual pointer
// (zwlr_virtual_pointer_manager_v1) that stays while the program runs, driven
// by lines on standard input, one at a time:
//
//   move DX DY       relative motion, in logical pixels
//   press BUTTON     left, right or middle goes down
//   release BUTTON   and up
//
// Each line is answered "ok" on standard output once the compositor has
// taken it; a line it does not understand is answered "bad", and the end of
// the input ends the program. Exit code 1 when no compositor offers such a pointer.

#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void GlobalGone(void*, wl_registry*, std::uint32_t) {}

std::optional<std::uint32_t> ButtonNamed(const std::string& name)
{
    if (name == "left")
        return BTN_LEFT;
    if (name == "right")
        return BTN_RIGHT;
    if (name == "middle")
        return BTN_MIDDLE;
    return std::nullopt;
}

// Carries out one line; false when it is not understood.
bool Carry(zwlr_virtual_pointer_v1* pointer, const std::string& line, std::uint32_t time)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move") {
        double dx = 0;
        double dy = 0;
        if (!(words >> dx >> dy))
            return false;
        zwlr_virtual_pointer_v1_motion(pointer, time, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    } else if (verb == "press" || verb == "release") {
        std::string name;
        words >> name;
        std::optional<std::uint32_t> button = ButtonNamed(name);
        if (!button)
            return false;
        zwlr_virtual_pointer_v1_button(pointer, time, *button,
                                       verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                       : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "pockmark-test-pointer: no Wayland compositor answers\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener{Global, GlobalGone};
    wl_registry_add_listener(registry, &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "pockmark-test-pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    std::uint32_t time = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        bool understood = Carry(pointer, line, time += 10);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << (understood ? "ok" : "bad") << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
