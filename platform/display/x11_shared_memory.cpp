/*
 * Creates a System V segment, attaches it to this process and removes its id either early, through
 * forgetName, or at destruction.
 */
#include "x11_shared_memory.h"

#ifdef POCKMARK_HAVE_X11

#include <sys/ipc.h>
#include <sys/shm.h>

namespace display {

std::unique_ptr<X11SharedMemory> X11SharedMemory::Make(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // A segment outlives its process until its id is removed, and no object exists yet whose
        // destructor would do that.
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    return std::unique_ptr<X11SharedMemory>(new X11SharedMemory(id, static_cast<char*>(address), bytes));
}

X11SharedMemory::~X11SharedMemory()
{
    forgetName();
    shmdt(address_);
}

void X11SharedMemory::forgetName()
{
    // The id is removed only once: after an early forgetName the system may give the same number
    // to another segment, which the destructor must not remove.
    if (named_)
        shmctl(id_, IPC_RMID, nullptr);
    named_ = false;
}

}  // namespace display

#else  // no X11 in this build: no server to share with

namespace display {

std::unique_ptr<X11SharedMemory> X11SharedMemory::Make(std::size_t) { return nullptr; }
X11SharedMemory::~X11SharedMemory() = default;
void X11SharedMemory::forgetName() {}

}  // namespace display

#endif
