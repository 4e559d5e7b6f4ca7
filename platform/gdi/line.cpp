#include "line.h"

#include <cstdlib>
#include <limits>

namespace gdi {

namespace {

// The smallest integer not below a / b, for b > 0.
long long CeilDiv(long long a, long long b) { return a / b + (a % b > 0 ? 1 : 0); }

// Walks the steps t of a segment along its major axis, from major0 over
// dMajor (nonzero) while the minor coordinate moves dMinor (|dMinor| <= |dMajor|).
// Only steps whose major coordinate lies in [low, high) are visited: the
// others cannot reach the surface, and skipping them changes no pixel.
template <class Plot>
void Walk(int major0, int minor0, long long dMajor, long long dMinor, int low, int high, Plot&& plot)
{
    const long long steps = std::llabs(dMajor);
    const int direction = dMajor > 0 ? 1 : -1;
    long long first = direction > 0 ? low - major0 : major0 - high + 1;
    long long last = direction > 0 ? high - major0 : major0 - low + 1;
    first = std::max(first, 0LL);
    last = std::min(last, steps);
    if (first >= last)
        return;

    // minor(t) = minor0 + ceil((2 dMinor t - steps) / (2 steps)): the exact
    // value minor0 + dMinor t / steps, rounded half toward minus infinity.
    // Kept as a quotient q and a remainder r = q * den - numerator, 0 <= r < den.
    const long long den = 2 * steps;
    const long long increment = 2 * dMinor;
    const long long numerator = increment * first - steps;
    long long q = CeilDiv(numerator, den);
    long long r = q * den - numerator;
    for (long long t = first; t < last; ++t) {
        plot(static_cast<int>(major0 + direction * t), static_cast<int>(minor0 + q));
        r -= increment;
        if (r < 0) {
            ++q;
            r += den;
        } else if (r >= den) {
            --q;
            r -= den;
        }
    }
}

}  // namespace

void DrawSegment(Painter& painter, Point from, Point to, Pixel value)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return;
    // The changed area is gathered here, in locals that pixel stores cannot alias.
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    auto plot = [&](int x, int y) {
        if (!painter.put(x, y, value))
            return;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    };
    const Rect& limits = painter.limits();
    if (std::llabs(dx) >= std::llabs(dy))
        Walk(from.x, from.y, dx, dy, limits.left, limits.right, [&](int x, int y) { plot(x, y); });
    else
        Walk(from.y, from.x, dy, dx, limits.top, limits.bottom, [&](int y, int x) { plot(x, y); });
    if (left < right)
        painter.changed(Rect{left, top, right, bottom});
}

}  // namespace gdi
