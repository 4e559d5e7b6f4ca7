#include "batch.h"

#include "screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace gdi {

namespace {

// What a held-back operation lays down: one colour, or the pixels of a
// source moved by (shiftX, shiftY).
struct Paint {
    const Surface* source = nullptr;  // null for a fill
    Pixel colour = 0;
    int shiftX = 0;
    int shiftY = 0;
    bool operator==(const Paint&) const = default;
};

struct Operation {
    Rect area;
    Paint paint;
};

struct Span {
    int left = 0;
    int right = 0;
    Paint paint;
    bool operator==(const Span&) const = default;
};

// Rows [top, bottom), alike in every row: spans in order, apart from each other.
struct Band {
    int top = 0;
    int bottom = 0;
    std::vector<Span> spans;
};

// A batch larger than this is applied before it grows further.
constexpr std::size_t kLargestBatch = 1 << 16;
// Beyond this many bands, or spans in a band, resolving costs more than it saves.
constexpr std::size_t kMostBands = 512;
constexpr std::size_t kMostSpans = 512;

// Runs of one colour on the screen's rows, as batches' fills left them (or
// found them): at most one run a row, so that keeping them stays cheap. A
// run holds only what is so; when in doubt, less is kept.
class KnownRuns {
public:
    // Starts over unless the runs are of target, at its present size.
    void useFor(const Surface& target)
    {
        if (target_ == &target && width_ == target.width() && rows_.size() == static_cast<std::size_t>(target.height()))
            return;
        target_ = &target;
        width_ = target.width();
        rows_.assign(static_cast<std::size_t>(target.height()), Run{});
    }
    void forget() { target_ = nullptr; }

    // Whether pixels [left, right) of row y are known to hold colour.
    bool hold(int y, int left, int right, Pixel colour) const
    {
        const Run& run = rows_[static_cast<std::size_t>(y)];
        return run.colour == colour && run.left <= left && right <= run.right;
    }
    // Narrows [left, right) of row y to what is not known to hold colour,
    // where what is known takes in one end of it.
    void narrow(int y, Pixel colour, int& left, int& right) const
    {
        const Run& run = rows_[static_cast<std::size_t>(y)];
        if (run.colour != colour || run.right <= left || right <= run.left)
            return;
        if (run.left <= left)
            left = std::min(right, run.right);
        else if (right <= run.right)
            right = run.left;
    }
    // The colour that pixels [left, right) of row y are known to hold, if any.
    std::optional<Pixel> colourOf(int y, int left, int right) const
    {
        const Run& run = rows_[static_cast<std::size_t>(y)];
        if (run.left <= left && right <= run.right && left < right)
            return run.colour;
        return std::nullopt;
    }
    // Pixels [left, right) of row y now hold colour.
    void filled(int y, int left, int right, Pixel colour)
    {
        Run& run = rows_[static_cast<std::size_t>(y)];
        const bool meets = left <= run.right && run.left <= right && run.left < run.right;
        if (meets && run.colour == colour) {
            run.left = std::min(run.left, left);
            run.right = std::max(run.right, right);
            return;
        }
        // A run apart from the new one stays true: the longer is kept.
        const bool apart = !meets || left == run.right || right == run.left;
        if (apart && run.right - run.left > right - left)
            return;
        run = Run{left, right, colour};
    }
    // Pixels [left, right) of row y were written with more than one colour.
    void copied(int y, int left, int right)
    {
        Run& run = rows_[static_cast<std::size_t>(y)];
        if (right <= run.left || run.right <= left)
            return;
        const int before = std::max(0, left - run.left);
        const int after = std::max(0, run.right - right);
        if (before == 0 && after == 0)
            run = Run{};
        else if (before >= after)
            run.right = left;
        else
            run.left = right;
    }

private:
    struct Run {
        int left = 0;
        int right = 0;  // empty while right <= left
        Pixel colour = 0;
    };
    const Surface* target_ = nullptr;
    int width_ = 0;
    std::vector<Run> rows_;
};

KnownRuns& Known()
{
    static KnownRuns known;
    return known;
}

// Spans up to this long (the wipe's columns are two pixels wide) are
// written in place; longer ones through the C library.
constexpr int kShortSpan = 16;

// Pixels [first, last) of a span, from the first that differs from what the
// span paints to the last; empty when none does.
struct Part {
    int first = 0;
    int last = 0;
};

// diff(x) is zero where pixel x of the span already holds what it paints.
// Eight pixels are looked at a time, with no branch among them, so that the
// compiler can take them in one vector compare.
template <class Diff>
Part Differing(int count, Diff&& diff)
{
    constexpr int kChunk = 8;
    auto any = [&](int from) {
        Pixel d = 0;
        for (int k = 0; k < kChunk; ++k)
            d |= diff(from + k);
        return d != 0;
    };
    int first = 0;
    while (first + kChunk <= count && !any(first))
        first += kChunk;
    while (first < count && !diff(first))
        ++first;
    if (first == count)
        return Part{};
    int last = count;
    while (last - kChunk >= first && !any(last - kChunk))
        last -= kChunk;
    while (!diff(last - 1))
        --last;
    return Part{first, last};
}

void FillSpan(Pixel* to, int count, Pixel colour)
{
    if (count > kShortSpan) {
        FillPixels(to, count, colour);
        return;
    }
    for (int x = 0; x < count; ++x)
        to[x] = colour;
}

void CopySpan(Pixel* to, const Pixel* from, int count)
{
    if (count > kShortSpan) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
        return;
    }
    for (int x = 0; x < count; ++x)
        to[x] = from[x];
}

// The final paint of every pixel that the operations reach. Operations are
// taken last first, and each takes only what no later one has taken.
class Coverage {
public:
    // False when the coverage has grown too fragmented to be worth it.
    bool takeUncovered(const Rect& area, const Paint& paint)
    {
        std::vector<Band> next;
        next.reserve(bands_.size() + 3);
        std::size_t i = 0;
        for (; i < bands_.size() && bands_[i].bottom <= area.top; ++i)
            append(next, std::move(bands_[i]));
        int y = area.top;
        for (; i < bands_.size() && bands_[i].top < area.bottom; ++i) {
            Band& band = bands_[i];
            if (band.top < area.top)
                append(next, Band{band.top, area.top, band.spans});
            const int top = std::max(band.top, area.top);
            if (y < top)
                append(next, fresh(y, top, area, paint));
            const int bottom = std::min(band.bottom, area.bottom);
            append(next, Band{top, bottom, under(band.spans, area, paint, bottom - top)});
            if (band.bottom > area.bottom)
                append(next, Band{area.bottom, band.bottom, std::move(band.spans)});
            y = bottom;
        }
        if (y < area.bottom)
            append(next, fresh(y, area.bottom, area, paint));
        for (; i < bands_.size(); ++i)
            append(next, std::move(bands_[i]));
        bands_ = std::move(next);
        return bands_.size() <= kMostBands && widest_ <= kMostSpans;
    }

    std::int64_t covered() const { return covered_; }

    // Lays the final paint down, and calls changed(area) for the areas where
    // it made a difference: in each row only a span's pixels from the first
    // that differs from what it paints to the last are written, and a span's
    // rows and columns that changed are reported as one rectangle (the
    // wipe's black laid on black is left alone and not reported). Pixels
    // that known says hold a fill's colour are not even read; known (null
    // for other than the screen) learns what the fills leave.
    template <class Changed>
    void apply(Surface& target, KnownRuns* known, Changed&& changed) const
    {
        std::vector<Rect> reach;  // per span of the band: what it changed
        for (const Band& band : bands_) {
            reach.assign(band.spans.size(), Rect{});
            for (int y = band.top; y < band.bottom; ++y) {
                Pixel* row = target.row(y);
                for (std::size_t i = 0; i < band.spans.size(); ++i) {
                    const Span& span = band.spans[i];
                    Pixel* to = row + span.left;
                    const int count = span.right - span.left;
                    Part part;
                    if (!span.paint.source) {
                        const Pixel colour = span.paint.colour;
                        if (known && known->hold(y, span.left, span.right, colour))
                            continue;
                        // What is known to hold the colour already is not read again.
                        int left = span.left;
                        int right = span.right;
                        if (known)
                            known->narrow(y, colour, left, right);
                        part = Differing(right - left, [from = row + left, colour](int x) { return from[x] ^ colour; });
                        part.first += left - span.left;
                        part.last += left - span.left;
                        if (known)
                            known->filled(y, span.left, span.right, colour);
                        FillSpan(to + part.first, part.last - part.first, colour);
                    } else {
                        const Pixel* from = span.paint.source->row(y - span.paint.shiftY) + (span.left - span.paint.shiftX);
                        // Over pixels known to hold one colour (the black-out's black) only the source is read.
                        const std::optional<Pixel> under = known ? known->colourOf(y, span.left, span.right) : std::nullopt;
                        if (known)
                            known->copied(y, span.left, span.right);
                        if (under)
                            part = Differing(count, [from, colour = *under](int x) { return from[x] ^ colour; });
                        else
                            part = Differing(count, [to, from](int x) { return to[x] ^ from[x]; });
                        CopySpan(to + part.first, from + part.first, part.last - part.first);
                    }
                    if (part.first == part.last)
                        continue;
                    const Rect piece{span.left + part.first, y, span.left + part.last, y + 1};
                    reach[i] = reach[i].empty() ? piece : reach[i].united(piece);
                }
            }
            for (const Rect& area : reach)
                if (!area.empty())
                    changed(area);
        }
    }

private:
    // Bands that touch and are alike become one.
    static void append(std::vector<Band>& bands, Band band)
    {
        if (!bands.empty() && bands.back().bottom == band.top && bands.back().spans == band.spans)
            bands.back().bottom = band.bottom;
        else
            bands.push_back(std::move(band));
    }

    static void join(std::vector<Span>& spans, const Span& span)
    {
        if (!spans.empty() && spans.back().right == span.left && spans.back().paint == span.paint)
            spans.back().right = span.right;
        else
            spans.push_back(span);
    }

    Band fresh(int top, int bottom, const Rect& area, const Paint& paint)
    {
        covered_ += static_cast<std::int64_t>(area.width()) * (bottom - top);
        return Band{top, bottom, {Span{area.left, area.right, paint}}};
    }

    // The spans of a band of `rows` rows with the gaps inside area's columns given to paint.
    std::vector<Span> under(const std::vector<Span>& spans, const Rect& area, const Paint& paint, int rows)
    {
        std::vector<Span> out;
        out.reserve(spans.size() + 2);
        int x = area.left;
        auto gap = [&](int right) {
            if (right <= x)
                return;
            covered_ += static_cast<std::int64_t>(right - x) * rows;
            join(out, Span{x, right, paint});
        };
        for (const Span& span : spans) {
            if (x < area.right)
                gap(std::min(span.left, area.right));
            join(out, span);
            x = std::max(x, span.right);
        }
        if (x < area.right)
            gap(area.right);
        widest_ = std::max(widest_, out.size());
        return out;
    }

    std::vector<Band> bands_;
    std::int64_t covered_ = 0;
    std::size_t widest_ = 0;
};

void ApplyOne(Surface& target, const Operation& op)
{
    if (!op.paint.source) {
        target.fill(op.area, op.paint.colour);
        return;
    }
    for (int y = op.area.top; y < op.area.bottom; ++y) {
        const Pixel* from = op.paint.source->row(y - op.paint.shiftY) + (op.area.left - op.paint.shiftX);
        std::copy(from, from + op.area.width(), target.row(y) + op.area.left);
    }
}

struct Batch {
    Surface* target = nullptr;
    std::vector<Operation> operations;
};

Batch& Pending()
{
    static Batch batch;
    return batch;
}

void Hold(Surface& target, const Rect& area, const Paint& paint)
{
    if (area.empty())
        return;
    Batch& batch = Pending();
    if (batch.target != &target || batch.operations.size() >= kLargestBatch)
        FlushBatch();
    batch.target = &target;
    batch.operations.push_back(Operation{area, paint});
}

}  // namespace

void BatchFill(Surface& target, const Rect& area, Pixel colour) { Hold(target, area, Paint{nullptr, colour, 0, 0}); }

void BatchCopy(Surface& target, const Rect& area, const Surface& source, int shiftX, int shiftY)
{
    Hold(target, area, Paint{&source, 0, shiftX, shiftY});
}

void FlushBatch()
{
    Batch& batch = Pending();
    if (batch.operations.empty())
        return;
    // Taken out first, so that nothing done while applying can see it; its
    // room is kept for the next batch.
    std::vector<Operation> operations;
    operations.swap(batch.operations);
    Surface& target = *batch.target;
    Screen* screen = CurrentScreenUnflushed();
    if (screen && &screen->surface() != &target)
        screen = nullptr;
    if (screen)
        screen->willChange();
    // What changed is reported from here: the operations were held back
    // without reporting, since what they change is known only now.
    auto changed = [screen](const Rect& area) {
        if (screen)
            screen->damage(area);
    };
    const std::int64_t whole = static_cast<std::int64_t>(target.width()) * target.height();
    Coverage coverage;
    bool resolved = true;
    for (auto op = operations.rbegin(); op != operations.rend() && coverage.covered() < whole; ++op)
        if (!coverage.takeUncovered(op->area, op->paint)) {
            resolved = false;
            break;
        }
    KnownRuns* known = nullptr;
    if (screen) {
        known = &Known();
        known->useFor(target);
    }
    if (resolved) {
        coverage.apply(target, known, changed);
    } else {
        if (known)
            known->forget();
        for (const Operation& op : operations) {
            ApplyOne(target, op);
            changed(op.area);
        }
    }
    operations.clear();
    if (batch.operations.empty())
        batch.operations.swap(operations);
}

void ForgetKnownPixels() { Known().forget(); }

}  // namespace gdi
