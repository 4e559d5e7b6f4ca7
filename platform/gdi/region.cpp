/*
 * Keeps a region as a list of rectangles that neither overlap nor are empty. Cutting splits a
 * rectangle into smaller ones, adding relies on cutting to stay free of overlaps, and clipping or
 * moving treats each rectangle by itself.
 */
#include "region.h"

namespace gdi {

bool Region::contains(int x, int y) const
{
    for (const Rect& r : rects_)
        if (r.contains(x, y))
            return true;
    return false;
}

Rect Region::boundingBox() const
{
    if (rects_.empty())
        return Rect{};
    Rect box = rects_.front();
    for (const Rect& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

void Region::intersect(const Rect& rect)
{
    std::vector<Rect> out;
    for (const Rect& r : rects_) {
        Rect i = r.intersected(rect);
        if (!i.empty())
            out.push_back(i);
    }
    rects_ = std::move(out);
}

void Region::subtract(const Rect& cut)
{
    std::vector<Rect> out;
    for (const Rect& r : rects_) {
        Rect i = r.intersected(cut);
        if (i.empty()) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below the cut, and the parts beside it.
        if (i.top > r.top)
            out.push_back(Rect{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom)
            out.push_back(Rect{r.left, i.bottom, r.right, r.bottom});
        // The side parts span only the cut's rows, so they never overlap the bands. Cutting
        // (2,2,4,4) from (0,0,6,6) leaves (0,0,6,2), (0,4,6,6), (0,2,2,4) and (4,2,6,4).
        if (i.left > r.left)
            out.push_back(Rect{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right)
            out.push_back(Rect{i.right, i.top, r.right, i.bottom});
    }
    rects_ = std::move(out);
}

void Region::unite(const Rect& rect)
{
    if (rect.empty())
        return;
    // Cutting the area out first keeps the list disjoint, so Painter::pieces neither paints nor
    // counts a pixel twice.
    subtract(rect);
    rects_.push_back(rect);
}

void Region::translate(int dx, int dy)
{
    for (Rect& r : rects_)
        r = r.translated(dx, dy);
}

}  // namespace gdi
