#include "sdl_damage.h"

#include <algorithm>
#include <cstdint>

namespace display {

namespace {

std::int64_t Area(const gdi::Rect& r) { return static_cast<std::int64_t>(r.width()) * r.height(); }

gdi::Rect Union(const gdi::Rect& a, const gdi::Rect& b)
{
    return gdi::Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

bool Contains(const gdi::Rect& outer, const gdi::Rect& inner) { return outer.intersected(inner) == inner; }

}  // namespace

DamageList::DamageList(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

void DamageList::add(const gdi::Rect& area)
{
    if (area.empty())
        return;
    if (std::any_of(rects_.begin(), rects_.end(), [&](const gdi::Rect& kept) { return Contains(kept, area); }))
        return;
    std::erase_if(rects_, [&](const gdi::Rect& kept) { return Contains(area, kept); });
    // Beside a kept rectangle or over it, with the two making a rectangle that
    // holds little else (the wipe's rows and columns, one against the next):
    // joined, one upload instead of two for hardly more pixels.
    auto joins = [&](const gdi::Rect& kept) {
        return (Area(Union(kept, area)) - Area(kept) - Area(area)) * 8 <= std::min(Area(kept), Area(area));
    };
    if (auto kept = std::find_if(rects_.begin(), rects_.end(), joins); kept != rects_.end()) {
        *kept = Union(*kept, area);
        return;
    }
    if (rects_.size() < limit_) {
        rects_.push_back(area);
        return;
    }
    auto growth = [&](const gdi::Rect& kept) { return Area(Union(kept, area)) - Area(kept); };
    auto best = std::min_element(rects_.begin(), rects_.end(),
                                 [&](const gdi::Rect& a, const gdi::Rect& b) { return growth(a) < growth(b); });
    *best = Union(*best, area);
}

}  // namespace display
