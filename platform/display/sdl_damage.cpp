#include "sdl_damage.h"

#include <algorithm>
#include <cstdint>

namespace display {

namespace {

std::int64_t Area(const gdi::Rect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); }

// For areas that are not empty.
bool Contains(const gdi::Rect& outer, const gdi::Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

DamageList::DamageList(std::size_t limit, std::int64_t freePixels)
    : limit_(std::max<std::size_t>(limit, 1)), freePixels_(freePixels)
{
}

void DamageList::add(const gdi::Rect& area)
{
    if (area.empty())
        return;
    // Beside a kept rectangle or over it, with the two making a rectangle that
    // holds little else (the wipe's rows and columns, one against the next):
    // joined, one upload instead of two for hardly more pixels.
    auto joins = [&](const gdi::Rect& kept) {
        const std::int64_t waste = Area(kept.united(area)) - Area(kept) - Area(area);
        return waste <= freePixels_ || waste * 8 <= std::min(Area(kept), Area(area));
    };
    // One pass over the kept rectangles (a hole's cracks come as a hundred
    // pieces): those inside the area go, and the first one it joins is found.
    bool inside = false;
    std::size_t joined = rects_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const gdi::Rect r = rects_[i];
        if (!inside && Contains(area, r))
            continue;
        if (Contains(r, area))
            inside = true;
        else if (joined == rects_.size() && joins(r))
            joined = kept;
        rects_[kept++] = r;
    }
    const bool found = joined < kept;
    rects_.resize(kept);
    if (inside)
        return;
    if (found) {
        rects_[joined] = rects_[joined].united(area);
        return;
    }
    if (rects_.size() < limit_) {
        rects_.push_back(area);
        return;
    }
    auto growth = [&](const gdi::Rect& kept) { return Area(kept.united(area)) - Area(kept); };
    auto best = std::min_element(rects_.begin(), rects_.end(),
                                 [&](const gdi::Rect& a, const gdi::Rect& b) { return growth(a) < growth(b); });
    *best = best->united(area);
}

}  // namespace display
