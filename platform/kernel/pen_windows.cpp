#include "pen_windows.h"

#include "relay.h"
#include "strings.h"

#include <cstdlib>
#include <cstring>

namespace kernel {

namespace {

// Below the first handle the handle table gives out, so it names nothing else.
constexpr HMODULE kPenWindowsModule = 0x000C;

bool g_registered = false;

void RegisterPenApp(WORD flags, BOOL registering)
{
    relay::Call call("RegisterPenApp");
    call.num(flags).num(registering);
    g_registered = registering != 0;
}

}  // namespace

HMODULE PenWindowsModule()
{
    const char* knob = std::getenv("POCKMARK_PENWINDOWS");
    return knob && std::strcmp(knob, "1") == 0 ? kPenWindowsModule : 0;
}

FARPROC PenWindowsProcAddress(LPCSTR name)
{
    if (!PenWindowsModule() || IS_INTRESOURCE(name) || !EqualNoCase(name, "RegisterPenApp"))
        return nullptr;
    // Through void (*)(), the procedure type that converts to every other one.
    auto address = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&RegisterPenApp));
    relay::NameProcedure(reinterpret_cast<const void*>(address), "RegisterPenApp");
    return address;
}

bool PenAppRegistered() { return g_registered; }

void ResetPenWindows() { g_registered = false; }

}  // namespace kernel
