// The module's resources as the saver reaches them: FindResource gives a
// handle to a table entry, LoadResource a handle to the loaded resource,
// LockResource its data. Texts come from the string table with LoadString.
#include "handles.h"
#include "module.h"
#include "relay.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace kernel {

namespace {

// A loaded resource. Its data stays where the program holds it, so loading
// copies nothing; the handle lives until FreeResource.
class LoadedResource : public Object {
public:
    explicit LoadedResource(const PLATFORMRESOURCE& resource) : Object(ObjectKind::Resource), resource_(resource) {}

    const PLATFORMRESOURCE& resource() const { return resource_; }
    void lock() { ++locks_; }
    // False when it was not locked.
    bool unlock()
    {
        if (locks_ == 0)
            return false;
        --locks_;
        return true;
    }
    int locks() const { return locks_; }

private:
    const PLATFORMRESOURCE& resource_;
    int locks_ = 0;
};

bool IsModuleInstance(HINSTANCE instance) { return CurrentModule() && instance != 0 && instance == CurrentInstance(); }

// The table entry behind a resource handle: its index plus one.
const PLATFORMRESOURCE* TableEntry(HINSTANCE instance, HRSRC handle)
{
    if (!IsModuleInstance(instance) || handle == 0 || handle > CurrentModule()->resourceCount)
        return nullptr;
    return &CurrentModule()->resources[handle - 1];
}

LoadedResource* Loaded(HGLOBAL handle) { return Handles().get<LoadedResource>(handle, ObjectKind::Resource); }

// A block of the string table holds 16 strings, each a length byte and its
// characters; string n is entry n % 16 of block n / 16 + 1. Empty or missing
// strings give nothing, and so does a block that ends too soon.
std::optional<std::string_view> TableString(UINT id)
{
    const PLATFORMRESOURCE* block = FindModuleResource(RT_STRING, MAKEINTRESOURCE((id >> 4) + 1));
    if (!block)
        return std::nullopt;
    std::size_t at = 0;
    for (UINT entry = 0;; ++entry) {
        if (at >= block->size)
            return std::nullopt;
        std::size_t length = block->data[at++];
        if (length > block->size - at)
            return std::nullopt;
        if (entry == (id & 15)) {
            if (length == 0)
                return std::nullopt;
            return std::string_view(reinterpret_cast<const char*>(block->data + at), length);
        }
        at += length;
    }
}

}  // namespace

}  // namespace kernel

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    kernel::relay::Call call("FindResource");
    call.hex(instance).name(name).name(type);
    HRSRC found = 0;
    if (kernel::IsModuleInstance(instance)) {
        if (const PLATFORMRESOURCE* resource = kernel::FindModuleResource(type, name))
            found = static_cast<HRSRC>(resource - kernel::CurrentModule()->resources + 1);
    }
    return call.retHex(found);
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource)
{
    kernel::relay::Call call("LoadResource");
    call.hex(instance).hex(resource);
    HGLOBAL loaded = 0;
    if (const PLATFORMRESOURCE* entry = kernel::TableEntry(instance, resource))
        loaded = kernel::Handles().insert(std::make_unique<kernel::LoadedResource>(*entry));
    return call.retHex(loaded);
}

// The data is the program's own constant image of the resource; the saver
// only reads it.
void* LockResource(HGLOBAL resource)
{
    kernel::relay::Call call("LockResource");
    call.hex(resource);
    kernel::LoadedResource* loaded = kernel::Loaded(resource);
    if (!loaded) {
        call.retRaw("NULL");
        return nullptr;
    }
    loaded->lock();
    call.retRaw(kernel::ResourceLabel(loaded->resource()));
    return const_cast<BYTE*>(loaded->resource().data);
}

// TRUE while the resource stays locked, FALSE once its last lock is gone (or
// it was not locked at all).
BOOL GlobalUnlock(HGLOBAL memory)
{
    kernel::relay::Call call("GlobalUnlock");
    call.hex(memory);
    kernel::LoadedResource* loaded = kernel::Loaded(memory);
    BOOL stillLocked = loaded && loaded->unlock() && loaded->locks() > 0;
    return call.ret<BOOL>(stillLocked);
}

// As in Windows 3.1: 0 when the resource was freed, nonzero when it was not.
BOOL FreeResource(HGLOBAL resource)
{
    kernel::relay::Call call("FreeResource");
    call.hex(resource);
    bool freed = kernel::Loaded(resource) && kernel::Handles().erase(resource);
    return call.ret<BOOL>(freed ? FALSE : TRUE);
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource)
{
    kernel::relay::Call call("SizeofResource");
    call.hex(instance).hex(resource);
    const PLATFORMRESOURCE* entry = kernel::TableEntry(instance, resource);
    return call.ret<DWORD>(entry ? static_cast<DWORD>(entry->size) : 0);
}

// Copies at most size - 1 characters and a terminating zero; returns how many
// characters were copied. A missing string, or one asked of an instance that
// is not the module's, leaves an empty text.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    kernel::relay::Call call("LoadString");
    call.hex(instance).num(id);
    int copied = 0;
    if (buffer && size > 0) {
        std::optional<std::string_view> text;
        if (kernel::IsModuleInstance(instance))
            text = kernel::TableString(id);
        if (text) {
            copied = static_cast<int>(std::min<std::size_t>(text->size(), static_cast<std::size_t>(size - 1)));
            std::memcpy(buffer, text->data(), static_cast<std::size_t>(copied));
        }
        buffer[copied] = '\0';
        kernel::relay::MarkSecret(buffer, static_cast<std::size_t>(size), false);
        call.text(buffer);
    } else {
        call.raw(buffer ? "\"\"" : "NULL");
    }
    call.num(size);
    return call.ret(copied);
}
