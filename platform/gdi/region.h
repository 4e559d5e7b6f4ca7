// A region as a set of non-overlapping rectangles: what part of the screen a
// window may draw on, once the windows above it are taken away.
#pragma once

#include "surface.h"

#include <vector>

namespace gdi {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect)
    {
        if (!rect.empty())
            rects_.push_back(rect);
    }

    const std::vector<Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    bool contains(int x, int y) const;
    Rect boundingBox() const;

    void intersect(const Rect& rect);
    void subtract(const Rect& rect);
    void unite(const Rect& rect);
    void translate(int dx, int dy);

private:
    std::vector<Rect> rects_;
};

}  // namespace gdi
