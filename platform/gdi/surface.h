// A 32-bit true-colour pixel surface: the emulated screen, and the pixels of
// every bitmap. Pixels are 0x00RRGGBB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi {

using Pixel = std::uint32_t;

// Sets count pixels from first to value. Black (any value whose four bytes
// are alike) goes through memset, which writes many pixels a store: a run in
// rows that are no longer in the caches (the wipe's columns) would otherwise
// wait for memory a few pixels at a time.
inline void FillPixels(Pixel* first, int count, Pixel value)
{
    if (count <= 0)
        return;
    if (value == (value & 0xFFu) * 0x01010101u)
        std::memset(first, static_cast<int>(value & 0xFFu), static_cast<std::size_t>(count) * sizeof(Pixel));
    else
        std::fill(first, first + count, value);
}

constexpr Pixel MakePixel(int r, int g, int b)
{
    return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}

// A rectangle in pixels; right and bottom are excluded.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersected(const Rect& other) const
    {
        return Rect{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom)};
    }
    // The smallest rectangle holding both (neither empty).
    Rect united(const Rect& other) const
    {
        return Rect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                    std::max(bottom, other.bottom)};
    }
    Rect translated(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0)
        : width_(std::max(width, 0)), height_(std::max(height, 0)),
          owned_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill), data_(owned_.data())
    {
    }
    // A surface on width x height pixels of memory that another owns (rows
    // one after the other), such as a window's framebuffer, so that what is
    // drawn is already where the display shows it from. The memory must
    // outlive the surface. A copy of it owns its pixels.
    static Surface Borrowing(int width, int height, Pixel* memory)
    {
        Surface surface;
        surface.width_ = std::max(width, 0);
        surface.height_ = std::max(height, 0);
        surface.data_ = memory;
        return surface;
    }
    Surface(const Surface& other)
        : width_(other.width_), height_(other.height_), owned_(other.begin(), other.end()), data_(owned_.data())
    {
    }
    Surface(Surface&& other) noexcept
        : width_(other.width_), height_(other.height_), owned_(std::move(other.owned_)), data_(other.data_)
    {
        other.forget();
    }
    Surface& operator=(const Surface& other)
    {
        if (this != &other)
            *this = Surface(other);
        return *this;
    }
    Surface& operator=(Surface&& other) noexcept
    {
        if (this == &other)
            return *this;
        width_ = other.width_;
        height_ = other.height_;
        owned_ = std::move(other.owned_);
        data_ = other.data_;
        other.forget();
        return *this;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }
    // Whether the pixels are memory that another owns (see Borrowing).
    bool borrowed() const { return data_ && data_ != owned_.data(); }
    const Pixel* data() const { return data_; }

    Pixel* row(int y) { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Pixel* row(int y) const { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel value) { row(y)[x] = value; }

    // Every pixel, row after row.
    const Pixel* begin() const { return data_; }
    const Pixel* end() const { return data_ + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

    // The pixels of a surface that owns them (not a borrowing one).
    std::vector<Pixel>& pixels() { return owned_; }
    const std::vector<Pixel>& pixels() const { return owned_; }

    // Fills the part of area that lies on the surface.
    void fill(const Rect& area, Pixel value)
    {
        Rect r = area.intersected(bounds());
        if (r.empty())
            return;
        for (int y = r.top; y < r.bottom; ++y)
            FillPixels(row(y) + r.left, r.width(), value);
    }

    bool operator==(const Surface& other) const
    {
        return width_ == other.width_ && height_ == other.height_ && std::equal(begin(), end(), other.begin());
    }

private:
    void forget()
    {
        width_ = 0;
        height_ = 0;
        owned_.clear();
        data_ = nullptr;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> owned_;
    Pixel* data_ = nullptr;  // owned_'s pixels, or borrowed ones
};

}  // namespace gdi
