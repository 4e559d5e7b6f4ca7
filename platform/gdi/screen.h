// The emulated screen as GDI sees it: a surface, and a sink for the areas
// that drawing has changed, so that the display can show them.
#pragma once

#include "surface.h"

#include <cstdint>

namespace gdi {

class Screen {
public:
    virtual ~Screen() = default;
    virtual Surface& surface() = 0;
    // Drawing changed these pixels of the screen (already clipped to it).
    virtual void damage(const Rect& area) = 0;
    // One drawing operation ended, having set this many pixels of the
    // screen (which its damaged areas may far exceed: a line's box).
    virtual void drawn(std::int64_t pixels) { static_cast<void>(pixels); }
    // Whether fills and copies onto this screen may be held back (see
    // batch.h); a screen that says so flushes before it reads its pixels.
    virtual bool batchesBlits() const { return false; }
    // Pixels of the screen are about to be written (by a batch, or through
    // WillWriteScreen). A display that shows straight from them first lets
    // the server finish with the frame it was last sent, so that no frame
    // shows part of the next.
    virtual void willChange() {}
};

// Pixels of the screen are about to be written other than by a batch: what
// batches knew of them is forgotten (see batch.h), and the screen is told.
void WillWriteScreen(Screen& screen);

// The screen in force, ready to be written; null until the platform has
// started. Anything held back for it is applied first.
void SetScreen(Screen* screen);
Screen* CurrentScreen();
// The same, with held-back operations left pending: for batched drawing.
Screen* CurrentScreenUnflushed();

}  // namespace gdi
