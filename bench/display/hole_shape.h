// The change a hole makes, for the floor client: a 12 x 12 disc and eight
// straight cracks, as many pixels as a hole of the saver changes, kept as
// the row spans of those pixels relative to the centre.
#pragma once

#include <vector>

namespace measure {

// A run of pixels in one row.
struct Span {
    int x, y, width;
};

// What an unclipped hole of the saver changes.
constexpr int kHolePixels = 3420;
// How far the shape reaches from its centre, in either direction.
constexpr int kHoleReach = 440;

// Disjoint spans in row order, that hold kHolePixels pixels
// together; (0, 0) is the centre.
std::vector<Span> HoleShape();

// The spans of the shape centred at (x, y) that fall on a screen of
// width x height, into spans.
void PlaceHole(const std::vector<Span>& shape, int x, int y, int width, int height, std::vector<Span>& spans);

}  // namespace measure
