#include "system_menu.h"

#include "../gdi/look.h"
#include "../kernel/handles.h"
#include "../kernel/relay.h"
#include "window.h"

#include <map>

namespace user {

namespace {

// A window's own copy of the system menu, made by GetSystemMenu(window, FALSE):
// the states the program gave its items.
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

// The menu of a window with a modal dialog frame is the short one of
// Windows 3.1 dialogs; other windows have the whole menu, with the items their
// styles do not allow greyed. There is no minimized or maximized state, so
// Restore is always grey.
std::vector<SystemMenuItem> DefaultItems(const Window& window)
{
    const SystemMenuItem restore{SC_RESTORE, "&Restore", "", true};
    const SystemMenuItem move{SC_MOVE, "&Move", ""};
    const SystemMenuItem size{SC_SIZE, "&Size", "", !(window.style & WS_THICKFRAME)};
    const SystemMenuItem minimize{SC_MINIMIZE, "Mi&nimize", "", !(window.style & WS_MINIMIZEBOX)};
    const SystemMenuItem maximize{SC_MAXIMIZE, "Ma&ximize", "", !(window.style & WS_MAXIMIZEBOX)};
    const SystemMenuItem separator{};
    const SystemMenuItem close{SC_CLOSE, "&Close", "Alt+F4"};
    const SystemMenuItem switchTo{SC_TASKLIST, "S&witch To...", "Ctrl+Esc"};
    if (window.exStyle & WS_EX_DLGMODALFRAME)
        return {move, close, separator, switchTo};
    return {restore, move, size, minimize, maximize, separator, close, separator, switchTo};
}

bool Grayed(UINT flags) { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }

}  // namespace

std::vector<SystemMenuItem> SystemMenuItems(HWND handle)
{
    Window* window = Find(handle);
    if (!window)
        return {};
    std::vector<SystemMenuItem> items = DefaultItems(*window);
    if (SystemMenu* menu = MenuOf(handle))
        for (SystemMenuItem& item : items)
            if (auto it = menu->states.find(item.command); item.command && it != menu->states.end())
                item.grayed = Grayed(it->second);
    return items;
}

bool CloseEnabled(HWND window)
{
    SystemMenu* menu = MenuOf(window);
    if (!menu)
        return true;
    auto it = menu->states.find(SC_CLOSE);
    return it == menu->states.end() || !Grayed(it->second);
}

bool InSystemMenuBox(HWND handle, int x, int y)
{
    Window* window = Find(handle);
    if (!window || window->child() || !(window->style & WS_SYSMENU) || window->captionHeight() == 0)
        return false;
    return gdi::look::DialogFrameParts(window->rect, true, true).systemMenu.contains(x, y);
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
