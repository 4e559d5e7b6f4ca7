// A block of System V shared memory, the kind that the X server's MIT-SHM
// extension reads and writes: pixels in it reach the server without being
// sent through the connection.
#pragma once

#include <cstddef>
#include <memory>

namespace display {

class X11SharedMemory {
public:
    // bytes of memory mapped into this process and named for the server to
    // map; null where the system gives none.
    static std::unique_ptr<X11SharedMemory> Make(std::size_t bytes);
    ~X11SharedMemory();
    X11SharedMemory(const X11SharedMemory&) = delete;
    X11SharedMemory& operator=(const X11SharedMemory&) = delete;

    char* address() const { return address_; }
    std::size_t size() const { return size_; }
    // The name that an X server attaches the memory by.
    int id() const { return id_; }
    // Once the server has attached the memory, its name is no longer needed:
    // the memory goes when this process and the server have both let go of
    // it, however the program ends.
    void forgetName();

private:
    X11SharedMemory(int id, char* address, std::size_t size) : id_(id), address_(address), size_(size) {}

    int id_;
    char* address_;
    std::size_t size_;
    bool named_ = true;
};

}  // namespace display
