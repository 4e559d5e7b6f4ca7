// The running module: its identity, its exports (GetModuleHandle,
// GetProcAddress), the lookup of its resources, and procedure instances.
#include "module.h"

#include "pen_windows.h"
#include "relay.h"
#include "strings.h"

#include <map>

namespace kernel {

namespace {

// The one record that the lookups and the procedure instance calls share. SetModule replaces
// module and instance together, so instance is 0 whenever module is null.
struct ModuleState {
    const PLATFORMMODULE* module = nullptr;
    HINSTANCE instance = 0;
    // A count here is at least 1: MakeProcInstance raises it, and FreeProcInstance erases the
    // entry when it reaches 0.
    std::map<FARPROC, std::size_t> procInstances;  // live instances of each procedure
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

// Keeps the low 16 bits of the pointer value, which mean something only once IS_INTRESOURCE has
// said that the id is a number.
WORD Number(LPCSTR id) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(id)); }

// Numbers match numbers and texts match texts with case ignored.
bool SameId(LPCSTR a, LPCSTR b)
{
    // A number is not a readable address, so this must come before the text comparison. A number
    // and a text never match: the text "5" is not the id 5.
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return IS_INTRESOURCE(a) && IS_INTRESOURCE(b) && Number(a) == Number(b);
    return EqualNoCase(a, b);
}

// Null for a type not listed here, which makes ResourceLabel fall back to the number.
const char* PredefinedTypeName(WORD type)
{
    switch (type) {
    case 1: return "RT_CURSOR";
    case 2: return "RT_BITMAP";
    case 3: return "RT_ICON";
    case 4: return "RT_MENU";
    case 5: return "RT_DIALOG";
    case 6: return "RT_STRING";
    case 12: return "RT_GROUP_CURSOR";
    case 14: return "RT_GROUP_ICON";
    default: return nullptr;
    }
}

// Searches by ordinal when name is a number, else by text with case ignored. The first match in
// table order wins, and without a module the loop does not run.
FARPROC ExportAddress(LPCSTR name)
{
    const PLATFORMMODULE* module = State().module;
    for (std::size_t i = 0; module && i < module->exportCount; ++i) {
        const PLATFORMEXPORT& entry = module->exports[i];
        bool match = IS_INTRESOURCE(name) ? entry.ordinal == Number(name) : EqualNoCase(entry.name, name);
        if (match)
            return entry.address;
    }
    return nullptr;
}

}  // namespace

// A module that starts, or ends, has no procedure instances and is not
// registered with Pen Windows.
void SetModule(const PLATFORMMODULE* module, HINSTANCE instance)
{
    ModuleState& state = State();
    state.module = module;
    state.instance = module ? instance : 0;
    // Instances still counted for the previous module are dropped, so freeing one later finds no
    // entry and changes nothing.
    state.procInstances.clear();
    ResetPenWindows();
    for (std::size_t i = 0; module && i < module->exportCount; ++i)
        relay::NameProcedure(reinterpret_cast<const void*>(module->exports[i].address), module->exports[i].name);
}

const PLATFORMMODULE* CurrentModule() { return State().module; }

HINSTANCE CurrentInstance() { return State().instance; }

const PLATFORMRESOURCE* FindModuleResource(LPCSTR type, LPCSTR name)
{
    const PLATFORMMODULE* module = State().module;
    // Both ids must match, and the first such entry wins. The result points into the module's own
    // table, not to a copy.
    for (std::size_t i = 0; module && i < module->resourceCount; ++i) {
        const PLATFORMRESOURCE& resource = module->resources[i];
        if (SameId(resource.type, type) && SameId(resource.name, name))
            return &resource;
    }
    return nullptr;
}

const PLATFORMRESOURCE* ResourceAt(const void* data)
{
    const PLATFORMMODULE* module = State().module;
    // The test on data keeps a null address from matching an entry whose data is null. An address
    // inside a resource, past its first byte, finds nothing.
    for (std::size_t i = 0; data && module && i < module->resourceCount; ++i) {
        if (module->resources[i].data == data)
            return &module->resources[i];
    }
    return nullptr;
}

std::string ResourceLabel(const PLATFORMRESOURCE& resource)
{
    std::string type;
    // Type 10 with name 7 has no predefined name and gives <10 7>, while a type given as text is
    // shown without quotes.
    if (!IS_INTRESOURCE(resource.type))
        type = resource.type;
    else if (const char* predefined = PredefinedTypeName(Number(resource.type)))
        type = predefined;
    else
        type = std::to_string(Number(resource.type));
    std::string name =
        IS_INTRESOURCE(resource.name) ? std::to_string(Number(resource.name)) : relay::Call::Quote(resource.name);
    return "<" + type + " " + name + ">";
}

std::size_t LiveProcInstances()
{
    // Adds up the counts rather than the entries: one procedure made twice and another made once
    // give 3.
    std::size_t live = 0;
    for (const auto& [proc, count] : State().procInstances)
        live += count;
    return live;
}

}  // namespace kernel

HINSTANCE GetModuleHandle(LPCSTR moduleName)
{
    kernel::relay::Call call("GetModuleHandle");
    call.name(moduleName);
    const PLATFORMMODULE* module = kernel::CurrentModule();
    HINSTANCE found = 0;
    // A null or numeric name finds nothing. The module's own name is tried first, so a module
    // itself called PENWIN gets its own instance.
    if (moduleName && !IS_INTRESOURCE(moduleName)) {
        if (module && kernel::EqualNoCase(module->name, moduleName))
            found = kernel::CurrentInstance();
        else if (kernel::EqualNoCase(moduleName, "PENWIN"))
            found = kernel::PenWindowsModule();
    }
    return call.retHex(found);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    kernel::relay::Call call("GetProcAddress");
    call.hex(module).name(procName);
    FARPROC address = nullptr;
    // Both handles can be 0, when Pen Windows is absent or no module is set, so a zero handle must
    // be ruled out before comparing.
    if (module != 0 && module == kernel::PenWindowsModule())
        address = kernel::PenWindowsProcAddress(procName);
    else if (module != 0 && module == kernel::CurrentInstance())
        address = kernel::ExportAddress(procName);
    return call.retProc(address);
}

// Procedures are native functions that find their data on their own, so the
// instance is the procedure itself; it is counted so that leaks show.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance)
{
    kernel::relay::Call call("MakeProcInstance");
    call.proc(reinterpret_cast<const void*>(proc)).hex(instance);
    // The first use of a procedure creates its entry at 0 before the increment. A null procedure
    // is returned uncounted.
    if (proc)
        ++kernel::State().procInstances[proc];
    return call.retProc(proc);
}

void FreeProcInstance(FARPROC procInstance)
{
    kernel::relay::Call call("FreeProcInstance");
    call.proc(reinterpret_cast<const void*>(procInstance));
    auto& live = kernel::State().procInstances;
    auto it = live.find(procInstance);
    if (it == live.end())
        return;  // not an instance that is alive: nothing to free
    // After two makes, the first free leaves 1 and the second erases the entry, so a third returns
    // early above instead of wrapping the unsigned count below 0.
    if (--it->second == 0)
        live.erase(it);
}
