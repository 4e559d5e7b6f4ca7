#include "sdl_damage.h"

#include <algorithm>

namespace display {

namespace {

// The largest tile tried before the rectangles become one box.
constexpr int kLargestTile = 1 << 16;

int FloorDiv(int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

// For areas that are not empty.
bool Contains(const gdi::Rect& outer, const gdi::Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Whether the two make one rectangle together: the same rows side by side,
// or the same columns one over the other, touching or overlapping.
bool MakeOne(const gdi::Rect& a, const gdi::Rect& b)
{
    const bool sameRows = a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right;
    const bool sameColumns = a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom;
    return sameRows || sameColumns;
}

}  // namespace

DamageList::DamageList(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

void DamageList::add(const gdi::Rect& area)
{
    if (area.empty())
        return;
    tiled_.clear();
    while (!rects_.empty() && Contains(area, rects_.back()))
        rects_.pop_back();
    if (!rects_.empty()) {
        gdi::Rect& last = rects_.back();
        if (Contains(last, area))
            return;
        if (MakeOne(last, area)) {
            last = last.united(area);
            return;
        }
    }
    rects_.push_back(area);
}

const std::vector<gdi::Rect>& DamageList::rects() const
{
    if (rects_.size() <= limit_)
        return rects_;
    if (!tiled_.empty())
        return tiled_;
    for (int size = 16; size <= kLargestTile; size *= 2) {
        tile(size);
        if (tiled_.size() <= limit_)
            return tiled_;
    }
    gdi::Rect box = rects_.front();
    for (const gdi::Rect& r : rects_)
        box = box.united(r);
    tiled_.assign(1, box);
    return tiled_;
}

// Each size x size tile holds the box of what the rectangles cover of it;
// boxes side by side with the same rows become one.
void DamageList::tile(int size) const
{
    struct Piece {
        long long tile;  // row of tiles, then column, in order
        gdi::Rect box;
    };
    constexpr long long kOffset = 1 << 20;  // keeps tile numbers above 0
    std::vector<Piece> pieces;
    for (const gdi::Rect& r : rects_)
        for (int row = FloorDiv(r.top, size); row * size < r.bottom; ++row)
            for (int column = FloorDiv(r.left, size); column * size < r.right; ++column) {
                const gdi::Rect tile{column * size, row * size, (column + 1) * size, (row + 1) * size};
                pieces.push_back(Piece{(row + kOffset) << 32 | (column + kOffset), r.intersected(tile)});
            }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.tile < b.tile; });
    tiled_.clear();
    long long last = -1;
    for (const Piece& piece : pieces) {
        if (piece.tile == last) {
            tiled_.back() = tiled_.back().united(piece.box);
            continue;
        }
        // The tile before, in the same row of tiles, joins this one when their boxes make one.
        if (piece.tile == last + 1 && tiled_.back().right == piece.box.left && tiled_.back().top == piece.box.top &&
            tiled_.back().bottom == piece.box.bottom) {
            tiled_.back().right = piece.box.right;
        } else {
            tiled_.push_back(piece.box);
        }
        last = piece.tile;
    }
}

}  // namespace display
