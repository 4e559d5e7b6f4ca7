// The tests' own pointer and keyboard on a Wayland compositor: a virtual
// pointer (zwlr_virtual_pointer_manager_v1) that stays while the program
// runs, and on demand a virtual keyboard with a layout of xkbcommon's
// (zwp_virtual_keyboard_manager_v1), driven by lines on standard input, one
// at a time:
//
//   move DX DY       relative motion, in logical pixels
//   press BUTTON     left, right or middle goes down
//   release BUTTON   and up
//   layout NAME      a keyboard of that layout (de, us, ...) from now on
//   hold MOD...      these modifiers (xkb names: Shift, Mod5, ...) are held, none without names
//   key CODE         the key of that evdev code is pressed and released
//   inhibit          this client takes the compositor's input inhibitor
//                    (zwlr_input_inhibit_manager_v1), as a screen locker does
//
// Each line is answered "ok" on standard output once the compositor has
// taken it; a line it does not understand is answered "bad", and the end of
// the input ends the program. Exit code 1 when no compositor offers such a pointer.

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-input-inhibitor-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_input_inhibit_manager_v1* inhibitors = nullptr;
    zwlr_input_inhibitor_v1* inhibitor = nullptr;
};

// The virtual keyboard and its keymap, once a layout is asked for.
struct Keyboard {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap{nullptr, xkb_keymap_unref};
    zwp_virtual_keyboard_v1* device = nullptr;
};

// Makes the keyboard with that layout, its keymap handed to the compositor.
bool Layout(Globals& globals, Keyboard& keyboard, const std::string& name)
{
    if (!globals.keyboards || !globals.seat || !keyboard.context)
        return false;
    xkb_rule_names names{"evdev", "pc105", name.c_str(), "", ""};
    keyboard.keymap.reset(xkb_keymap_new_from_names(keyboard.context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keyboard.keymap)
        return false;
    std::unique_ptr<char, void (*)(void*)> text(xkb_keymap_get_as_string(keyboard.keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1),
                                                std::free);
    std::size_t size = std::strlen(text.get()) + 1;
    int fd = memfd_create("pockmark-test-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.get(), size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    if (!keyboard.device)
        keyboard.device = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    zwp_virtual_keyboard_v1_keymap(keyboard.device, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    close(fd);
    return true;
}

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) == 0)
        globals->inhibitors = static_cast<zwlr_input_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, 1));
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
bool Carry(Globals& globals, zwlr_virtual_pointer_v1* pointer, Keyboard& keyboard, const std::string& line,
           std::uint32_t time)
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
    } else if (verb == "layout") {
        std::string name;
        words >> name;
        return Layout(globals, keyboard, name);
    } else if (verb == "hold" && keyboard.device) {
        std::uint32_t mask = 0;
        for (std::string name; words >> name;) {
            xkb_mod_index_t index = xkb_keymap_mod_get_index(keyboard.keymap.get(), name.c_str());
            if (index == XKB_MOD_INVALID)
                return false;
            mask |= 1u << index;
        }
        zwp_virtual_keyboard_v1_modifiers(keyboard.device, mask, 0, 0, 0);
        return true;
    } else if (verb == "key" && keyboard.device) {
        std::uint32_t code = 0;
        if (!(words >> code))
            return false;
        zwp_virtual_keyboard_v1_key(keyboard.device, time, code, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard.device, time + 1, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        return true;
    } else if (verb == "inhibit" && globals.inhibitors && !globals.inhibitor) {
        globals.inhibitor = zwlr_input_inhibit_manager_v1_get_inhibitor(globals.inhibitors);
        return true;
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
        std::fprintf(stderr, "pockmark-test-input: no Wayland compositor answers\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener{Global, GlobalGone};
    wl_registry_add_listener(registry, &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "pockmark-test-input: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    Keyboard keyboard;
    std::uint32_t time = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        bool understood = Carry(globals, pointer, keyboard, line, time += 10);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << (understood ? "ok" : "bad") << std::endl;
    }
    if (globals.inhibitor)
        zwlr_input_inhibitor_v1_destroy(globals.inhibitor);
    if (globals.inhibitors)
        zwlr_input_inhibit_manager_v1_destroy(globals.inhibitors);
    if (keyboard.device)
        zwp_virtual_keyboard_v1_destroy(keyboard.device);
    if (globals.keyboards)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals.keyboards));
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
