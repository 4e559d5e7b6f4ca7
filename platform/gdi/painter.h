// Drawing through a DC: its surface, origin and clip region, and the one
// damage report that an operation on the screen makes when it is done.
#pragma once

#include "dc.h"
#include "screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace gdi {

struct Point {
    int x = 0;
    int y = 0;
};

// Coordinates of the 16-bit system: a value beyond 16 bits is held at the
// nearest end, so that no sum of coordinates, sizes and origins overflows.
inline int Coord(int value) { return std::clamp(value, -32768, 32767); }

// A long line's bounding box is mostly pixels that it leaves as they are, so
// what a line sets is reported in pieces whose boxes hold at most this many
// times the pixels set in them: that is what the display uploads.
constexpr std::int64_t kDamageSlack = 2;

class Painter {
public:
    // Batched: the operation is a fill or a copy that may be held back (see
    // batch.h) when it goes to a screen that batches; anything else first
    // applies what is held back.
    enum class Access { Direct, Batched };

    explicit Painter(const DeviceContext& dc, Access access = Access::Direct);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // False when the DC has nothing to draw on.
    bool ready() const { return surface_ != nullptr; }
    // Whether this operation's fills and copies are to be held back.
    bool batched() const { return batched_; }
    Surface& surface() { return *surface_; }

    // A logical point of the DC in target coordinates.
    Point at(int x, int y) const { return Point{originX_ + Coord(x), originY_ + Coord(y)}; }

    // The bounding box of what may be drawn on, in target coordinates.
    const Rect& limits() const { return limits_; }
    bool visible(int x, int y) const { return limits_.contains(x, y) && (plain_ || clip_->contains(x, y)); }

    void plot(int x, int y, Pixel value)
    {
        if (put(x, y, value))
            changed(Rect{x, y, x + 1, y + 1}, 1);
    }
    // Like plot, for callers that gather what they changed and report it
    // with changed() themselves: true when the pixel was set.
    bool put(int x, int y, Pixel value)
    {
        if (!visible(x, y))
            return false;
        surface_->setPixel(x, y, value);
        return true;
    }
    // pixels pixels were set within area, which joins the operation's damaged box.
    void changed(const Rect& area, std::int64_t pixels)
    {
        damaged_.left = std::min(damaged_.left, area.left);
        damaged_.top = std::min(damaged_.top, area.top);
        damaged_.right = std::max(damaged_.right, area.right);
        damaged_.bottom = std::max(damaged_.bottom, area.bottom);
        drawnPixels_ += pixels;
    }
    // What a line sets, reported to the display apart from the box in
    // pieces. Pieces one after the other are reported as one while their box
    // holds at most kDamageSlack times the pixels they set (where a crack's
    // segments meet). The piece not yet reported is held here while the line
    // is set, where it can stay in registers beside the pixel stores, and
    // handed back to the painter at the end.
    class LinePieces {
    public:
        explicit LinePieces(Painter& painter)
            : painter_(painter), screen_(painter.screen_), piece_(painter.piece_), piecePixels_(painter.piecePixels_)
        {
        }
        ~LinePieces()
        {
            painter_.piece_ = piece_;
            painter_.piecePixels_ = piecePixels_;
            painter_.drawnPixels_ += drawn_;
        }
        LinePieces(const LinePieces&) = delete;
        LinePieces& operator=(const LinePieces&) = delete;

        // pixels pixels were set within area, the line's next piece.
        void add(const Rect& area, std::int64_t pixels)
        {
            drawn_ += pixels;
            if (!screen_)
                return;
            if (!piece_.empty()) {
                const Rect joined = piece_.united(area);
                const std::int64_t together = piecePixels_ + pixels;
                if (static_cast<std::int64_t>(joined.width()) * joined.height() <= kDamageSlack * together) {
                    piece_ = joined;
                    piecePixels_ = together;
                    return;
                }
                screen_->damage(piece_);
            }
            piece_ = area;
            piecePixels_ = pixels;
        }

    private:
        Painter& painter_;
        Screen* const screen_;
        Rect piece_;
        std::int64_t piecePixels_;
        std::int64_t drawn_ = 0;
    };
    // Whether the clip is one rectangle, so that limits() says it all.
    bool plainClip() const { return plain_; }
    // Columns [left, right) of one row.
    void span(int y, int left, int right, Pixel value);

    // Calls paint(piece) for each visible piece of the area, in target coordinates.
    template <class Paint>
    void pieces(const Rect& area, Paint&& paint)
    {
        Rect inside = area.intersected(limits_);
        if (inside.empty())
            return;
        for (const Rect& clipRect : clip_->rects()) {
            Rect piece = inside.intersected(clipRect);
            if (piece.empty())
                continue;
            paint(piece);
            changed(piece, static_cast<std::int64_t>(piece.width()) * piece.height());
        }
    }

private:
    Surface* surface_ = nullptr;
    Screen* screen_ = nullptr;  // set when drawing on the screen
    int originX_ = 0;
    int originY_ = 0;
    const Region* clip_ = nullptr;
    std::optional<Region> trimmed_;  // the clip cut to the surface, when it reached past it
    Rect limits_;
    bool plain_ = false;  // the clip is one rectangle: limits_ says it all
    bool batched_ = false;
    // Grows from nothing (inverted to the extremes) as pixels change.
    Rect damaged_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::min()};
    std::int64_t drawnPixels_ = 0;
    Rect piece_;  // the line's piece not yet reported
    std::int64_t piecePixels_ = 0;  // the pixels set in it
};

}  // namespace gdi
