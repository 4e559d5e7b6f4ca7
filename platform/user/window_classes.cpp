// The window classes: the built-in ones and those the program registers.
#include "window.h"

#include "../kernel/relay.h"
#include "../kernel/strings.h"

#include <map>

namespace user {

namespace {

// Both tables are keyed by the upper-cased name, so lookups ignore case, while each entry's own
// name keeps the spelling it was registered with.
struct Classes {
    std::map<std::string, WindowClass> app;     // registered by the program, by folded name
    std::map<std::string, WindowClass> system;  // built in: button, edit, static, scrollbar, dialogs
};

Classes& AllClasses()
{
    static Classes classes;
    return classes;
}

}  // namespace

// The program's classes are searched first, so one registered as "Button" hides a built-in
// "button". The pointer leads into the map: other registrations leave it valid, but unregistering
// that class or ClearClasses ends it.
const WindowClass* FindClass(const std::string& name)
{
    std::string key = kernel::UpperText(name);
    auto& classes = AllClasses();
    if (auto it = classes.app.find(key); it != classes.app.end())
        return &it->second;
    if (auto it = classes.system.find(key); it != classes.system.end())
        return &it->second;
    return nullptr;
}

// A second registration under the same folded name replaces the first, where RegisterClass refuses
// it.
void RegisterSystemClass(const WindowClass& windowClass) { AllClasses().system[kernel::UpperText(windowClass.name)] = windowClass; }

// SetWindowLongPtr relies on this to decide whether a replaced procedure is called as a callback.
bool IsSystemProc(WNDPROC proc)
{
    for (const auto& [name, cls] : AllClasses().system)
        if (cls.proc == proc)
            return true;
    return false;
}

void ClearClasses()
{
    AllClasses().app.clear();
    AllClasses().system.clear();
}

std::size_t LiveClasses() { return AllClasses().app.size(); }

}  // namespace user

using namespace user;

BOOL RegisterClass(const WNDCLASS* windowClass)
{
    kernel::relay::Call call("RegisterClass");
    if (call.traced() && windowClass) {
        using kernel::relay::Call;
        auto quoted = [](LPCSTR text) { return text ? Call::Quote(text) : std::string("NULL"); };
        call.raw("{" + std::to_string(windowClass->style) + ", " +
                 Call::ProcText(reinterpret_cast<const void*>(windowClass->lpfnWndProc)) + ", " +
                 std::to_string(windowClass->cbClsExtra) + ", " + std::to_string(windowClass->cbWndExtra) + ", " +
                 Call::Hex(windowClass->hInstance) + ", " + Call::Hex(windowClass->hIcon) + ", " +
                 Call::Hex(windowClass->hCursor) + ", " + Call::Hex(windowClass->hbrBackground) + ", " +
                 quoted(windowClass->lpszMenuName) + ", " + quoted(windowClass->lpszClassName) + "}");
    }
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return call.ret<BOOL>(FALSE);
    std::string key = kernel::UpperText(windowClass->lpszClassName);
    auto& app = AllClasses().app;
    // Only the program's own table is checked, so the name of a built-in class is accepted here; a
    // repeated name fails and leaves the first registration as it was.
    if (app.count(key))
        return call.ret<BOOL>(FALSE);
    WindowClass registered;
    registered.name = windowClass->lpszClassName;
    registered.style = windowClass->style;
    registered.proc = windowClass->lpfnWndProc;
    registered.instance = windowClass->hInstance;
    registered.icon = windowClass->hIcon;
    registered.cursor = windowClass->hCursor;
    registered.background = windowClass->hbrBackground;
    // The flag follows who makes this call, not the procedure's address. New windows copy it, and
    // CallProc then marks calls into the procedure as callbacks.
    registered.appProc = call.fromApp();
    app[key] = registered;
    return call.ret<BOOL>(TRUE);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    kernel::relay::Call call("UnregisterClass");
    call.text(className).hex(instance);
    if (!className)
        return call.ret<BOOL>(FALSE);
    std::string key = kernel::UpperText(className);
    // A top-level window of this class, compared by folded name, keeps the class registered.
    for (HWND top : ZOrder())
        if (kernel::UpperText(Get(top).className) == key)
            return call.ret<BOOL>(FALSE);
    // Built-in classes are not in this table, so a name found only among them erases nothing and
    // gives FALSE.
    return call.ret<BOOL>(AllClasses().app.erase(key) ? TRUE : FALSE);
}
