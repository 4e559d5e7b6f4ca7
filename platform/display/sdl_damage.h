// The areas of the screen changed since the window last showed it: the
// rectangles that the next frame uploads, and nothing else.
#pragma once

#include "../gdi/surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace display {

class DamageList {
public:
    // An area joins a kept rectangle when the two make a rectangle with
    // little else in it. At most `limit` rectangles are kept (at least 1);
    // past that, a new area joins the kept rectangle that grows least by
    // taking it in. The default keeps a hole's cracks apart, piece by piece
    // (about a hundred), and a wipe frame's rows and columns.
    //
    // Where a rectangle costs the display more than the pixels in it (the
    // server copying from shared memory), two also join when the joined one
    // holds at most `freePixels` pixels that neither has.
    static constexpr std::size_t kDefaultLimit = 128;
    explicit DamageList(std::size_t limit = kDefaultLimit, std::int64_t freePixels = 0);

    void add(const gdi::Rect& area);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<gdi::Rect>& rects() const { return rects_; }

private:
    std::size_t limit_;
    std::int64_t freePixels_;
    std::vector<gdi::Rect> rects_;
};

}  // namespace display
