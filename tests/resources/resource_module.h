// Pockmark's compiled resources as the running module, for as long as the
// object lives; no display or window system is started.
#pragma once

#include "kernel/module.h"
#include "resources/pockmark_module.h"

#include <span>

class ResourceModule {
public:
    static constexpr HINSTANCE kInstance = 0x0200;

    ResourceModule() { kernel::SetModule(&module_, kInstance); }
    ~ResourceModule() { kernel::SetModule(nullptr, 0); }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The resource's bytes; empty when the module has no such resource.
    static std::span<const BYTE> Data(LPCSTR type, LPCSTR name)
    {
        const PLATFORMRESOURCE* resource = kernel::FindModuleResource(type, name);
        return resource ? std::span<const BYTE>(resource->data, resource->size) : std::span<const BYTE>();
    }

private:
    PLATFORMMODULE module_{"Pockmark",        "SCRNSAVE :Zerk-Pockmarks", "WINDOWS", 4000, 10000, nullptr, 0,
                           PockmarkResources, PockmarkResourceCount, 0x030A};
};
