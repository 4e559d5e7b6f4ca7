// A buffer in memory shared with the compositor (wl_shm): the pixels of one
// frame of a surface, or of a screen copy. The compositor holds it from the
// commit that shows it until it says it is released.
#pragma once

#include "wayland_handles.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

namespace display {

class ShmBuffer {
public:
    // width x height pixels of 4 bytes in format (a wl_shm format), or
    // stride bytes a row where the compositor fixes it; null with the reason
    // in error when the memory cannot be had. Prefaulted, its pages are
    // made at once (while the caller waits on the compositor, say) rather
    // than one by one as they are first written.
    static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height, int stride, std::uint32_t format,
                                           std::string& error, bool prefaulted = false);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_.get(); }
    std::uint8_t* bytes() const { return static_cast<std::uint8_t*>(memory_); }
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(bytes() + static_cast<std::size_t>(y) * stride_); }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }

    // The compositor holds the buffer (it was committed and not yet released).
    bool busy() const { return busy_; }
    void attached() { busy_ = true; }

private:
    ShmBuffer(int width, int height, int stride, void* memory, std::size_t size);
    static void Released(void* data, wl_buffer* buffer);

    int width_;
    int height_;
    int stride_;
    void* memory_;
    std::size_t size_;
    WaylandPtr<wl_buffer> buffer_;
    bool busy_ = false;
};

}  // namespace display
