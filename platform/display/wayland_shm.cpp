/*
 * Makes pixel buffers that the program and the compositor both see: Make() sizes an anonymous
 * file, maps it, and has the compositor wrap the same file as a wl_buffer, so that what is written
 * through the mapping is what the compositor reads. The busy flag goes up in attached() and comes
 * down in Released(), which runs as the connection's events are dispatched.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace display {

namespace {

// A file descriptor, closed once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height, int stride, std::uint32_t format,
                                           std::string& error, bool prefaulted)
{
    // The last test keeps stride * height within an int, as the pool's size is one: with 1080
    // rows, a stride may be at most 1988410 bytes.
    if (width <= 0 || height <= 0 || stride < width || stride > INT_MAX / height) {
        error = "a buffer of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made";
        return nullptr;
    }
    std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    Descriptor fd(memfd_create("pockmark-frame", MFD_CLOEXEC));
    // When memfd_create fails, ftruncate is skipped, so errno tells of the call that failed.
    if (fd.get() < 0 || ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
        error = std::string("no shared memory for the display: ") + std::strerror(errno);
        return nullptr;
    }
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | (prefaulted ? MAP_POPULATE : 0), fd.get(), 0);
    if (memory == MAP_FAILED) {
        error = std::string("no shared memory for the display: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> made(new ShmBuffer(width, height, stride, memory, size));
    // The pool is needed only to make the buffer: the buffer keeps the memory.
    WaylandPtr<wl_shm_pool> pool(wl_shm_create_pool(shm, fd.get(), static_cast<int>(size)));
    made->buffer_.reset(wl_shm_pool_create_buffer(pool.get(), 0, width, height, stride, format));
    static const wl_buffer_listener listener{Released};
    // The listener is given the object's heap address, which stays the same when the unique_ptr
    // passes to the caller.
    wl_buffer_add_listener(made->buffer_.get(), &listener, made.get());
    return made;
}

ShmBuffer::ShmBuffer(int width, int height, int stride, void* memory, std::size_t size)
    : width_(width), height_(height), stride_(stride), memory_(memory), size_(size)
{
}

ShmBuffer::~ShmBuffer()
{
    // Reset by hand, since as a member it would go only after munmap.
    buffer_.reset();
    munmap(memory_, size_);
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
