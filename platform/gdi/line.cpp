#include "line.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>

namespace gdi {

namespace {

// The smallest integer not below a / b, for b > 0.
long long CeilDiv(long long a, long long b) { return a / b + (a % b > 0 ? 1 : 0); }

// A piece of a walk: how many pixels it set, and the first and last of them.
struct Walked {
    std::int64_t count = 0;
    int firstMajor = 0;
    int firstMinor = 0;
    int lastMajor = 0;
    int lastMinor = 0;
};

// The first t in [low, high) for which holds(t), or high; holds must be
// false up to some t and true from there on.
template <class Holds>
long long FirstWhere(long long low, long long high, Holds&& holds)
{
    while (low < high) {
        const long long middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Walks the steps t of a segment along its major axis, from major0 over
// dMajor (nonzero) while the minor coordinate moves dMinor (|dMinor| <= |dMajor|).
// Only steps whose major coordinate lies in [low, high) and whose minor one
// lies in [minorLow, minorHigh) are visited: the others cannot reach the
// surface, and skipping them changes no pixel. plot(major, minor) says
// whether it set the pixel. report(piece) is called, in order, for pieces
// of the pixels set, each of at most two minor coordinates.
template <class Plot, class Report>
void Walk(int major0, int minor0, long long dMajor, long long dMinor, int low, int high, int minorLow, int minorHigh,
          Plot&& plot, Report&& report)
{
    const long long steps = std::llabs(dMajor);
    const int direction = dMajor > 0 ? 1 : -1;
    long long first = direction > 0 ? low - major0 : major0 - high + 1;
    long long last = direction > 0 ? high - major0 : major0 - low + 1;
    first = std::max(first, 0LL);
    last = std::min(last, steps);

    // minor(t) = minor0 + ceil((2 dMinor t - steps) / (2 steps)): the exact
    // value minor0 + dMinor t / steps, rounded half toward minus infinity.
    const long long den = 2 * steps;
    const long long increment = 2 * dMinor;
    auto minorAt = [&](long long t) { return minor0 + CeilDiv(increment * t - steps, den); };
    // The minor coordinate moves one way only, so the steps inside its limits are one run.
    if (dMinor >= 0) {
        const long long from = FirstWhere(first, last, [&](long long t) { return minorAt(t) >= minorLow; });
        last = FirstWhere(from, last, [&](long long t) { return minorAt(t) >= minorHigh; });
        first = from;
    } else {
        const long long from = FirstWhere(first, last, [&](long long t) { return minorAt(t) < minorHigh; });
        last = FirstWhere(from, last, [&](long long t) { return minorAt(t) < minorLow; });
        first = from;
    }
    if (first >= last)
        return;

    // Kept as a quotient q and a remainder r = q * den - numerator, 0 <= r < den.
    const long long numerator = increment * first - steps;
    long long q = CeilDiv(numerator, den);
    long long r = q * den - numerator;
    int major = major0 + direction * static_cast<int>(first);
    // A piece takes the pixels of two minor coordinates, one row or column
    // of steps each: its box is two wide and as long as it, twice its pixels
    // at most. The piece so far is kept in locals, in registers.
    const int minorStep = dMinor >= 0 ? 1 : -1;
    std::int64_t count = 0;
    int firstMajor = 0;
    int firstMinor = 0;
    int lastMajor = 0;
    int lastMinor = 0;
    for (long long t = first; t < last; ++t) {
        const int minor = static_cast<int>(minor0 + q);
        if (count > 0 && (minor - firstMinor) * minorStep >= 2) {
            report(Walked{count, firstMajor, firstMinor, lastMajor, lastMinor});
            count = 0;
        }
        if (plot(major, minor)) {
            if (count++ == 0) {
                firstMajor = major;
                firstMinor = minor;
            }
            lastMajor = major;
            lastMinor = minor;
        }
        major += direction;
        r -= increment;
        if (r < 0) {
            ++q;
            r += den;
        } else if (r >= den) {
            --q;
            r -= den;
        }
    }
    if (count > 0)
        report(Walked{count, firstMajor, firstMinor, lastMajor, lastMinor});
}

}  // namespace

void DrawSegment(Painter& painter, Point from, Point to, Pixel value)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return;
    // Inside one clip rectangle every pixel walked is set; otherwise the clip decides.
    Pixel* const base = painter.surface().row(0);
    const std::ptrdiff_t stride = painter.surface().width();
    const bool plain = painter.plainClip();
    auto plot = [&painter, base, stride, plain, value](int x, int y) {
        if (!plain)
            return painter.put(x, y, value);
        base[y * stride + x] = value;
        return true;
    };
    const Rect& limits = painter.limits();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // The line is monotonic on both axes, so a piece's first and last pixels span what it changed.
    auto report = [&painter, xMajor](const Walked& piece) {
        const Point first = xMajor ? Point{piece.firstMajor, piece.firstMinor} : Point{piece.firstMinor, piece.firstMajor};
        const Point last = xMajor ? Point{piece.lastMajor, piece.lastMinor} : Point{piece.lastMinor, piece.lastMajor};
        painter.changedApart(Rect{std::min(first.x, last.x), std::min(first.y, last.y), std::max(first.x, last.x) + 1,
                                  std::max(first.y, last.y) + 1},
                             piece.count);
    };
    if (xMajor)
        Walk(from.x, from.y, dx, dy, limits.left, limits.right, limits.top, limits.bottom, plot, report);
    else
        Walk(from.y, from.x, dy, dx, limits.top, limits.bottom, limits.left, limits.right,
             [&plot](int y, int x) { return plot(x, y); }, report);
}

}  // namespace gdi
