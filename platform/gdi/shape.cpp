#include "shape.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gdi {

namespace {

// Columns [left, right) of one row of a shape, relative to its box.
struct Span {
    int left = 0;
    int right = 0;
    bool empty() const { return right <= left; }
};

const Span kNoSpan{};

// The rows of the ellipse in a width x height box, as the NT engine draws
// it. An error term walks a quarter of the curve through the centres of the
// box's outer pixels, from the middle row(s) out to the top and bottom, a
// step at a time in x, in y or in both; a row's span is the widest it has
// when the walk first reaches it. This is one pixel thinner per quadrant at
// the diagonals than taking every pixel whose centre lies inside the
// ellipse, and a box one or two pixels wide is a bar of its whole height.
std::vector<Span> EllipseRows(int width, int height)
{
    std::vector<Span> rows(static_cast<std::size_t>(height));
    if (width <= 2) {
        std::fill(rows.begin(), rows.end(), Span{0, width});
        return rows;
    }
    // In 64 bits: the terms grow with the cube of a side of up to 17 bits.
    using Wide = std::int64_t;
    const Wide a = width - 1;
    const Wide b = height - 1;
    const Wide odd = b & 1;
    const Wide stepX = 8 * b * b;
    const Wide stepY = 8 * a * a;
    Wide dx = 4 * (1 - a) * b * b;
    Wide dy = 4 * (odd + 1) * a * a;
    Wide error = dx + dy + odd * a * a;
    int left = 0;
    int right = width - 1;
    int below = static_cast<int>((b + 1) / 2);
    int above = below - static_cast<int>(odd);
    while (left <= right && above >= 0 && below < height) {
        for (int row : {above, below})
            if (rows[static_cast<std::size_t>(row)].empty())
                rows[static_cast<std::size_t>(row)] = Span{left, right + 1};
        const Wide twice = 2 * error;
        if (twice <= dy) {
            --above;
            ++below;
            dy += stepY;
            error += dy;
        }
        if (twice >= dx) {
            ++left;
            --right;
            dx += stepX;
            error += dx;
        }
    }
    return rows;
}

// What a shape is drawn with: an outline, a fill or both, and their colours.
struct Inks {
    bool outline;
    bool fill;
    Pixel outlineColour;
    Pixel fillColour;
};

// A pen or brush without a colour draws nothing.
Inks InksOf(const Pen* pen, const Brush* brush)
{
    Inks inks{pen && pen->colour(), brush && brush->colour(), 0, 0};
    if (inks.outline)
        inks.outlineColour = *pen->colour();
    if (inks.fill)
        inks.fillColour = *brush->colour();
    return inks;
}

// Paints row y of a shape, whose span in it is current, between the rows
// above and below: outline where they or the span's ends leave the shape.
void PaintRow(Painter& painter, int y, int left, Span above, Span current, Span below, const Inks& inks)
{
    Span inner{std::max({current.left + 1, above.left, below.left}),
               std::min({current.right - 1, above.right, below.right})};
    if (above.empty() || below.empty() || inner.empty())
        inner = Span{current.right, current.right};
    // Without a pen the brush covers the outline's pixels too.
    if (!inks.outline)
        inner = current;
    if (inks.outline) {
        painter.span(y, left + current.left, left + inner.left, inks.outlineColour);
        painter.span(y, left + inner.right, left + current.right, inks.outlineColour);
    }
    if (inks.fill)
        painter.span(y, left + inner.left, left + inner.right, inks.fillColour);
}

// Draws a shape given row by row: a pixel is outline when a neighbour above,
// below, left or right lies outside the shape, else fill.
template <class RowSpan>
void DrawRows(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush,
              RowSpan&& rowSpan)
{
    const int left = std::min(corner.x, opposite.x);
    const int top = std::min(corner.y, opposite.y);
    const int width = std::abs(opposite.x - corner.x);
    const int height = std::abs(opposite.y - corner.y);
    const Inks inks = InksOf(pen, brush);
    if (width == 0 || height == 0 || (!inks.outline && !inks.fill))
        return;

    // Only the rows that can reach the clip region.
    const Rect& limits = painter.limits();
    const int first = std::max(0, limits.top - top);
    const int last = std::min(height, limits.bottom - top);
    if (first >= last)
        return;
    auto spanOf = [&](int row) { return row >= 0 && row < height ? rowSpan(row) : kNoSpan; };
    Span above = spanOf(first - 1);
    Span current = spanOf(first);
    for (int row = first; row < last; ++row) {
        const Span below = spanOf(row + 1);
        if (!current.empty())
            PaintRow(painter, top + row, left, above, current, below, inks);
        above = current;
        current = below;
    }
}

// What the NT engine fills where no pen outlines a rectangle, or an ellipse
// in a box one or two pixels across: the box less its right and bottom edges.
void FillLessRightAndBottom(Painter& painter, Point corner, Point opposite, const Brush* brush)
{
    const Point first{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)};
    const int width = std::abs(opposite.x - corner.x) - 1;
    const int height = std::abs(opposite.y - corner.y) - 1;
    if (width <= 0 || height <= 0)
        return;
    DrawRows(painter, first, Point{first.x + width, first.y + height}, nullptr, brush,
             [&](int) { return Span{0, width}; });
}

bool Outlines(const Pen* pen) { return pen && pen->colour(); }

}  // namespace

void DrawEllipse(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush)
{
    const int width = std::abs(opposite.x - corner.x);
    const int height = std::abs(opposite.y - corner.y);
    if (!Outlines(pen) && (width <= 2 || height <= 2))
        return FillLessRightAndBottom(painter, corner, opposite, brush);
    // A 1 x 1 box draws nothing; a box one pixel high or wide draws its line.
    if (width == 0 || height == 0 || (width == 1 && height == 1))
        return;
    const std::vector<Span> rows = EllipseRows(width, height);
    DrawRows(painter, corner, opposite, pen, brush, [&](int row) { return rows[static_cast<std::size_t>(row)]; });
}

void DrawRectangle(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush)
{
    const int width = std::abs(opposite.x - corner.x);
    const int height = std::abs(opposite.y - corner.y);
    if (!Outlines(pen))
        return FillLessRightAndBottom(painter, corner, opposite, brush);
    // A 1 x 1 box draws nothing, as in an ellipse.
    if (width == 1 && height == 1)
        return;
    DrawRows(painter, corner, opposite, pen, brush, [&](int) { return Span{0, width}; });
}

}  // namespace gdi
