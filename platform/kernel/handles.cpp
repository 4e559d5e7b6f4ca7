/*
 * Maps 16-bit handles to the objects they own and counts the live ones by kind. insert raises a
 * count and erase lowers it, both for non-permanent objects only, which keeps the two in step.
 * Handles() builds the one shared table on its first call.
 */
#include "handles.h"

namespace kernel {

const char* KindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Window: return "window";
    case ObjectKind::DeviceContext: return "device context";
    case ObjectKind::Bitmap: return "bitmap";
    case ObjectKind::Brush: return "brush";
    case ObjectKind::Pen: return "pen";
    case ObjectKind::Font: return "font";
    case ObjectKind::Icon: return "icon";
    case ObjectKind::Cursor: return "cursor";
    case ObjectKind::Menu: return "menu";
    case ObjectKind::Resource: return "resource";
    case ObjectKind::Count: break;
    }
    return "?";
}

HANDLE HandleTable::insert(std::unique_ptr<Object> object, bool permanent)
{
    // Handles are reused only after the 16-bit space has wrapped, so a stale
    // handle rarely names a new object.
    for (int tries = 0; tries < 0x10000; ++tries) {
        HANDLE handle = next_++;
        // After 0xFFFF numbering restarts at 0x0010, so 0 stays free to mean failure.
        if (next_ == 0)
            next_ = 0x0010;
        if (handle == 0 || slots_.count(handle))
            continue;
        // The kind must be read before the next statement moves the object away.
        if (!permanent)
            ++live_[static_cast<std::size_t>(object->kind())];
        slots_[handle] = Slot{std::move(object), permanent};
        return handle;
    }
    return 0;
}

Object* HandleTable::find(HANDLE handle) const
{
    auto it = slots_.find(handle);
    return it == slots_.end() ? nullptr : it->second.object.get();
}

bool HandleTable::erase(HANDLE handle)
{
    auto it = slots_.find(handle);
    if (it == slots_.end() || it->second.permanent)
        return false;
    --live_[static_cast<std::size_t>(it->second.object->kind())];
    // Move out first: an object's destructor may look the table up again.
    std::unique_ptr<Object> object = std::move(it->second.object);
    slots_.erase(it);
    return true;
}

void HandleTable::clear()
{
    // The objects die with this local, once the table is empty and reset, so a destructor that
    // looks up a handle finds null instead of a half-destroyed map.
    std::map<HANDLE, Slot> slots = std::move(slots_);
    slots_.clear();
    live_.fill(0);
    next_ = 0x0010;
}

HandleTable& Handles()
{
    static HandleTable table;
    return table;
}

}  // namespace kernel
