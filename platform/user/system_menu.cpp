#include "system_menu.h"

#include "../kernel/handles.h"
#include "../kernel/relay.h"
#include "window.h"

#include <map>

namespace user {

namespace {

// A window's own copy of the system menu, made by GetSystemMenu(window, FALSE).
class SystemMenu : public kernel::Object {
public:
    SystemMenu() : kernel::Object(kernel::ObjectKind::Menu) {}
    std::map<UINT, UINT> states;  // command -> MF_ flags
};

std::map<HWND, HMENU>& Copies()
{
    static std::map<HWND, HMENU> copies;
    return copies;
}

SystemMenu* MenuOf(HWND window)
{
    auto it = Copies().find(window);
    return it == Copies().end() ? nullptr
                                : kernel::Handles().get<SystemMenu>(it->second, kernel::ObjectKind::Menu);
}

}  // namespace

bool CloseEnabled(HWND window)
{
    SystemMenu* menu = MenuOf(window);
    if (!menu)
        return true;
    auto it = menu->states.find(SC_CLOSE);
    return it == menu->states.end() || (it->second & (MF_GRAYED | MF_DISABLED)) == 0;
}

void ForgetSystemMenu(HWND window)
{
    auto it = Copies().find(window);
    if (it == Copies().end())
        return;
    kernel::Handles().erase(it->second);
    Copies().erase(it);
}

}  // namespace user

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    kernel::relay::Call call("GetSystemMenu");
    call.hex(window).num(revert);
    if (revert) {
        // Back to the default menu: the window's copy goes.
        user::ForgetSystemMenu(window);
        return call.retHex(0);
    }
    // Only a window has a system menu.
    if (!user::Find(window))
        return call.retHex(0);
    auto& copies = user::Copies();
    if (auto it = copies.find(window); it != copies.end())
        return call.retHex(it->second);
    HMENU menu = kernel::Handles().insert(std::make_unique<user::SystemMenu>());
    if (menu)
        copies[window] = menu;
    return call.retHex(menu);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    kernel::relay::Call call("EnableMenuItem");
    call.hex(menu).num(item).num(flags);
    auto* systemMenu = kernel::Handles().get<user::SystemMenu>(menu, kernel::ObjectKind::Menu);
    if (!systemMenu)
        return call.ret<BOOL>(-1);
    UINT previous = systemMenu->states.count(item) ? systemMenu->states[item] : MF_ENABLED;
    systemMenu->states[item] = flags & (MF_GRAYED | MF_DISABLED);
    return call.ret<BOOL>(static_cast<BOOL>(previous));
}
