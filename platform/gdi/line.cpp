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

// Where a walk starts: its steps [first, last), the major coordinate of
// the first, and the minor one kept as a quotient q and a remainder
// r = q * den - (increment * t - steps), 0 <= r < den.
struct Start {
    long long first = 0;
    long long last = 0;
    long long q = 0;
    long long r = 0;
    int major = 0;
    long long den = 0;
    long long increment = 0;
};

// Narrows the steps [first, last) of a walk to those whose minor coordinate
// lies in [minorLow, minorHigh), and finds where the walk starts.
Start Narrow(long long first, long long last, int major0, int minor0, long long dMajor, long long dMinor, int minorLow,
             int minorHigh)
{
    const long long steps = std::llabs(dMajor);
    const int direction = dMajor > 0 ? 1 : -1;
    const long long den = 2 * steps;
    const long long increment = 2 * dMinor;
    // minor(t) = minor0 + ceil((2 dMinor t - steps) / (2 steps)): the exact
    // value minor0 + dMinor t / steps, rounded half toward minus infinity.
    auto minorAt = [&](long long t) { return minor0 + CeilDiv(increment * t - steps, den); };
    // The steps inside the minor limits are one run.
    if (dMinor >= 0) {
        const long long from = FirstWhere(first, last, [&](long long t) { return minorAt(t) >= minorLow; });
        last = FirstWhere(from, last, [&](long long t) { return minorAt(t) >= minorHigh; });
        first = from;
    } else {
        const long long from = FirstWhere(first, last, [&](long long t) { return minorAt(t) < minorHigh; });
        last = FirstWhere(from, last, [&](long long t) { return minorAt(t) < minorLow; });
        first = from;
    }
    const long long numerator = increment * first - steps;
    const long long q = CeilDiv(numerator, den);
    return Start{first, last, q, q * den - numerator, major0 + direction * static_cast<int>(first), den, increment};
}

// The steps t of a segment along its major axis, from major0 over dMajor
// (nonzero) while the minor coordinate moves dMinor (|dMinor| <= |dMajor|),
// whose major coordinate lies in [low, high) and whose minor one in
// [minorLow, minorHigh): the others cannot reach the surface, and skipping
// them changes no pixel. Empty (first >= last) when none does.
inline Start Begin(int major0, int minor0, long long dMajor, long long dMinor, int low, int high, int minorLow,
                   int minorHigh)
{
    const long long steps = std::llabs(dMajor);
    const int direction = dMajor > 0 ? 1 : -1;
    const long long first = std::max(direction > 0 ? low - major0 : major0 - high + 1LL, 0LL);
    const long long last = std::min(direction > 0 ? high - major0 : major0 - low + 1LL, steps);
    // The minor coordinate moves one way only: with both ends inside its
    // limits, so is every step, and the walk starts at t = 0 with q = 0.
    auto within = [&](long long minor) { return minor >= minorLow && minor < minorHigh; };
    if (first == 0 && last == steps && within(minor0) && within(minor0 + dMinor))
        return Start{0, steps, 0, steps, major0, 2 * steps, 2 * dMinor};
    return Narrow(first, last, major0, minor0, dMajor, dMinor, minorLow, minorHigh);
}

// Visits the steps of a walk one by one: plot(major, minor) says whether it
// set the pixel. report(piece) is called, in order, for pieces of the pixels
// set, each of at most two minor coordinates.
template <class Plot, class Report>
void WalkEach(const Start& start, int minor0, int direction, Plot&& plot, Report&& report)
{
    long long q = start.q;
    long long r = start.r;
    int major = start.major;
    // A piece takes the pixels of two minor coordinates, one row or column
    // of steps each: its box is two wide and as long as it, twice its pixels
    // at most. The piece so far is kept in locals, in registers.
    const int minorStep = start.increment >= 0 ? 1 : -1;
    std::int64_t count = 0;
    int firstMajor = 0;
    int firstMinor = 0;
    int lastMajor = 0;
    int lastMinor = 0;
    for (long long t = start.first; t < start.last; ++t) {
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
        r -= start.increment;
        if (r < 0) {
            ++q;
            r += start.den;
        } else if (r >= start.den) {
            --q;
            r -= start.den;
        }
    }
    if (count > 0)
        report(Walked{count, firstMajor, firstMinor, lastMajor, lastMinor});
}

// Sets every pixel of a walk inside one clip rectangle, run by run: a run is
// the steps of one minor coordinate, and a piece is two runs, so the pieces
// come from the run ends with no bookkeeping per step. origin is the pixel
// of (major, minor) = (0, 0), and majorUnit and minorUnit how far the next
// pixel along each axis lies.
template <class Report>
void WalkRuns(const Start& start, int minor0, int direction, Pixel* origin, std::ptrdiff_t majorUnit,
              std::ptrdiff_t minorUnit, Pixel value, Report&& report)
{
    const int minorStep = start.increment >= 0 ? 1 : -1;
    const std::ptrdiff_t majorStride = majorUnit * direction;
    const std::ptrdiff_t minorStride = minorUnit * minorStep;
    const long long moves = std::llabs(start.increment);
    // Counted down by moves a step, the minor coordinate moves when it goes below 0.
    long long left = start.increment >= 0 ? start.r : start.den - 1 - start.r;
    int major = start.major;
    int minor = static_cast<int>(minor0 + start.q);
    Pixel* pixel = origin + static_cast<std::ptrdiff_t>(major) * majorUnit + static_cast<std::ptrdiff_t>(minor) * minorUnit;
    long long remaining = start.last - start.first;
    while (remaining > 0) {
        const int pieceMajor = major;
        const int pieceMinor = minor;
        long long count = 0;
        for (int run = 0; run < 2 && remaining > 0; ++run) {
            if (run == 1)
                minor += minorStep;
            long long length = 0;
            do {
                *pixel = value;
                pixel += majorStride;
                ++length;
                left -= moves;
            } while (left >= 0 && length < remaining);
            remaining -= length;
            count += length;
            if (left < 0) {
                left += start.den;
                pixel += minorStride;
            }
        }
        major = pieceMajor + direction * static_cast<int>(count);
        report(Walked{count, pieceMajor, pieceMinor, major - direction, minor});
        if (remaining > 0)
            minor += minorStep;
    }
}

}  // namespace

void DrawSegment(Painter& painter, Point from, Point to, Pixel value)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return;
    const Rect& limits = painter.limits();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // The line is monotonic on both axes, so a piece's first and last pixels span what it changed.
    Painter::LinePieces pieces(painter);
    auto report = [&pieces, xMajor](const Walked& piece) {
        const Point first = xMajor ? Point{piece.firstMajor, piece.firstMinor} : Point{piece.firstMinor, piece.firstMajor};
        const Point last = xMajor ? Point{piece.lastMajor, piece.lastMinor} : Point{piece.lastMinor, piece.lastMajor};
        pieces.add(Rect{std::min(first.x, last.x), std::min(first.y, last.y), std::max(first.x, last.x) + 1,
                         std::max(first.y, last.y) + 1},
                   piece.count);
    };
    const int major0 = xMajor ? from.x : from.y;
    const int minor0 = xMajor ? from.y : from.x;
    const long long dMajor = xMajor ? dx : dy;
    const long long dMinor = xMajor ? dy : dx;
    const Start start = xMajor ? Begin(major0, minor0, dMajor, dMinor, limits.left, limits.right, limits.top, limits.bottom)
                               : Begin(major0, minor0, dMajor, dMinor, limits.top, limits.bottom, limits.left, limits.right);
    if (start.first >= start.last)
        return;
    const int direction = dMajor > 0 ? 1 : -1;
    // Inside one clip rectangle every pixel walked is set; otherwise the clip decides.
    if (painter.plainClip()) {
        const std::ptrdiff_t stride = painter.surface().width();
        WalkRuns(start, minor0, direction, painter.surface().row(0), xMajor ? 1 : stride, xMajor ? stride : 1, value,
                 report);
    } else if (xMajor) {
        WalkEach(start, minor0, direction, [&](int x, int y) { return painter.put(x, y, value); }, report);
    } else {
        WalkEach(start, minor0, direction, [&](int y, int x) { return painter.put(x, y, value); }, report);
    }
}

}  // namespace gdi
