// The module as the resource compiler builds it from the .rc and .def files:
// its identity, its exports and its resources in their binary Windows forms.
#pragma once

#include "win31.h"

#include <cstddef>
#include <string>

struct PLATFORMRESOURCE {
    LPCSTR type;  // MAKEINTRESOURCE(n) or a name such as "WAVE"
    LPCSTR name;  // MAKEINTRESOURCE(n) or a name such as "S1"
    const BYTE* data;
    std::size_t size;
};

struct PLATFORMEXPORT {
    LPCSTR name;
    WORD ordinal;
    FARPROC address;
};

struct PLATFORMMODULE {
    LPCSTR name;         // NAME in the .def
    LPCSTR description;  // DESCRIPTION in the .def
    LPCSTR exeType;      // EXETYPE, e.g. "WINDOWS"
    WORD heapSize;
    WORD stackSize;
    const PLATFORMEXPORT* exports;
    std::size_t exportCount;
    const PLATFORMRESOURCE* resources;
    std::size_t resourceCount;
    WORD expectedVersion;  // the Windows version the module expects: 0x030A for 3.10; 0 when not given
};

namespace kernel {

// The module that the program was started with; null before start-up.
void SetModule(const PLATFORMMODULE* module, HINSTANCE instance);
const PLATFORMMODULE* CurrentModule();
HINSTANCE CurrentInstance();

// The resource of that type and name, or null. Names and types compare as
// numbers when both are numbers, else as texts with case ignored.
const PLATFORMRESOURCE* FindModuleResource(LPCSTR type, LPCSTR name);

// The resource whose data starts at that address (as LockResource gives it), or null.
const PLATFORMRESOURCE* ResourceAt(const void* data);
// How the trace shows a resource: <WAVE "S1">, <RT_DIALOG 2003>.
std::string ResourceLabel(const PLATFORMRESOURCE& resource);

// Procedure instances that MakeProcInstance made and FreeProcInstance has not freed.
std::size_t LiveProcInstances();

}  // namespace kernel
