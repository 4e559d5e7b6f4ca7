#include "painter.h"

#include "batch.h"

namespace gdi {

namespace {

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.intersected(outer) == inner;
}

}  // namespace

Painter::Painter(const DeviceContext& dc, Access access)
    : surface_(dc.surfaceUnflushed()), originX_(dc.originX()), originY_(dc.originY()), clip_(&dc.clip())
{
    if (dc.onScreen())
        screen_ = CurrentScreenUnflushed();
    batched_ = access == Access::Batched && screen_ && screen_->batchesBlits();
    if (!batched_) {
        FlushBatch();
        if (screen_)
            WillWriteScreen(*screen_);
    }
    if (!surface_)
        return;
    // A DC's clip lies on its target; this holds even if the screen changed
    // size since the DC was made.
    const Rect bounds = surface_->bounds();
    Rect box = clip_->boundingBox();
    if (!Inside(box, bounds)) {
        trimmed_ = *clip_;
        trimmed_->intersect(bounds);
        clip_ = &*trimmed_;
        box = clip_->boundingBox();
    }
    limits_ = box;
    plain_ = clip_->rects().size() <= 1;
}

Painter::~Painter()
{
    if (!screen_)
        return;
    if (!piece_.empty())
        screen_->damage(piece_);
    // A held-back operation's changes are reported when the batch is applied.
    if (!damaged_.empty() && !batched_)
        screen_->damage(damaged_);
    if (drawnPixels_ > 0)
        screen_->drawn(drawnPixels_);
}


void Painter::span(int y, int left, int right, Pixel value)
{
    pieces(Rect{left, y, right, y + 1}, [&](const Rect& piece) {
        Pixel* row = surface_->row(y);
        FillPixels(row + piece.left, piece.width(), value);
    });
}

}  // namespace gdi
