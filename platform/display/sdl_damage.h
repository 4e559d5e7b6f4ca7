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
    // rects() gives at most `limit` rectangles (at least 1). Within it they
    // are the areas added, joined only where two make a rectangle together
    // or one holds the other: exactly the pixels added. Past it, whole tiles
    // of them, the tiles as small as the limit allows. A display that pays
    // per rectangle (a Wayland damage request each) keeps the default; one
    // that takes them all in one request (an X clip list) a larger limit.
    static constexpr std::size_t kDefaultLimit = 128;
    // An X server takes a clip list of this many rectangles in one request
    // of 32 KiB, far below its largest.
    static constexpr std::size_t kClipListLimit = 4096;
    explicit DamageList(std::size_t limit = kDefaultLimit);

    // Each area costs the same whatever its size: it is compared with the
    // last one kept alone, since the pieces of one drawing come one after
    // the other.
    void add(const gdi::Rect& area);
    void clear()
    {
        rects_.clear();
        tiled_.clear();
    }
    bool empty() const { return rects_.empty(); }
    // They may overlap; an area in several of them is shown once.
    const std::vector<gdi::Rect>& rects() const;

private:
    void tile(int size) const;

    std::size_t limit_;
    std::vector<gdi::Rect> rects_;
    mutable std::vector<gdi::Rect> tiled_;  // rects() past the limit
};

}  // namespace display
