#include "../kernel/relay.h"
#include "../kernel/strings.h"
#include "win31.h"

#include <cstdint>
#include <map>
#include <string>

UINT RegisterWindowMessage(LPCSTR name)
{
    kernel::relay::Call call("RegisterWindowMessage");
    call.text(name);
    if (!name || !*name)
        return call.ret<UINT>(0);
    static std::map<std::string, UINT> registered;
    std::string key = kernel::UpperText(name);
    if (auto it = registered.find(key); it != registered.end())
        return call.ret(it->second);
    // The number comes from the name itself, so that every program that
    // registers the same name, in this process or another, gets the same one.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : key)
        hash = (hash ^ c) * 16777619u;
    UINT number = static_cast<UINT>(0xC000 + hash % 0x4000);
    for (;;) {
        bool taken = false;
        for (const auto& [other, value] : registered)
            taken = taken || value == number;
        if (!taken)
            break;
        number = static_cast<UINT>(number == 0xFFFF ? 0xC000 : number + 1);
    }
    registered[key] = number;
    return call.ret(number);
}
