// The handle table: every object that the platform hands out by a 16-bit
// handle lives here, owned by the table, so that one place can say what is
// still alive.
#pragma once

#include "win31.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>

namespace kernel {

enum class ObjectKind : std::uint8_t {
    Window,
    DeviceContext,
    Bitmap,
    Brush,
    Pen,
    Font,
    Icon,
    Cursor,
    Menu,
    Resource,
    Count
};

const char* KindName(ObjectKind kind);

class Object {
public:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }

private:
    ObjectKind kind_;
};

class HandleTable {
public:
    // Takes ownership and returns a fresh nonzero handle, or 0 when all are in use.
    // Permanent objects (stock objects, system icons) are not counted as live.
    HANDLE insert(std::unique_ptr<Object> object, bool permanent = false);

    // The object behind the handle when it is of that kind, else null.
    template <class T>
    T* get(HANDLE handle, ObjectKind kind) const
    {
        Object* object = find(handle);
        return object && object->kind() == kind ? static_cast<T*>(object) : nullptr;
    }
    Object* find(HANDLE handle) const;

    // Destroys the object. Permanent objects are never erased.
    bool erase(HANDLE handle);

    std::size_t live(ObjectKind kind) const { return live_[static_cast<std::size_t>(kind)]; }

    // Drops everything, permanent objects included (platform shutdown).
    void clear();

private:
    struct Slot {
        std::unique_ptr<Object> object;
        bool permanent = false;
    };
    std::map<HANDLE, Slot> slots_;
    std::array<std::size_t, static_cast<std::size_t>(ObjectKind::Count)> live_{};
    HANDLE next_ = 0x0010;
};

HandleTable& Handles();

}  // namespace kernel
