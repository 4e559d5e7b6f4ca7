#include "shape.h"

#include <cmath>

namespace gdi {

namespace {

// Columns [left, right) of one row of a shape, relative to its box.
struct Span {
    int left = 0;
    int right = 0;
    bool empty() const { return right <= left; }
};

const Span kNoSpan{};

// Row `row` of the ellipse inscribed in a width x height box: the pixels
// whose centres lie inside it, so the 12 x 12 box gives the 112-pixel disc.
// The middle row(s) always span the whole width and every row holds at least
// the middle column(s), so that thin ellipses still reach all four sides of
// their box.
Span EllipseRow(int width, int height, int row)
{
    if (row == (height - 1) / 2 || row == height / 2)
        return Span{0, width};
    // In units of half a pixel from the centre, a pixel centre is at
    // (k, d) = (2x + 1 - width, 2y + 1 - height), and inside when
    // k^2 height^2 + d^2 width^2 <= width^2 height^2.
    using Wide = __int128;
    const long long d = 2LL * row + 1 - height;
    const Wide h2 = Wide(height) * height;
    const Wide reach = Wide(width) * width * (h2 - Wide(d) * d);
    long long k = static_cast<long long>(std::sqrt(static_cast<double>(reach)) / height);
    while (Wide(k + 1) * (k + 1) * h2 <= reach)
        ++k;
    while (k > 0 && Wide(k) * k * h2 > reach)
        --k;
    // k has the parity of width - 1.
    if ((k - (width - 1)) % 2 != 0)
        --k;
    k = std::clamp<long long>(k, width % 2 == 0 ? 1 : 0, width - 1);
    return Span{static_cast<int>((width - 1 - k) / 2), static_cast<int>((width - 1 + k) / 2 + 1)};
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

}  // namespace

void DrawEllipse(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush)
{
    const int width = std::abs(opposite.x - corner.x);
    const int height = std::abs(opposite.y - corner.y);
    if (width < 2 || height < 2)
        return;
    DrawRows(painter, corner, opposite, pen, brush, [&](int row) { return EllipseRow(width, height, row); });
}

void DrawRectangle(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush)
{
    const int width = std::abs(opposite.x - corner.x);
    DrawRows(painter, corner, opposite, pen, brush, [&](int) { return Span{0, width}; });
}

}  // namespace gdi
