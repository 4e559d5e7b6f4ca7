// Fills and copies onto the screen held back and applied together, as the
// Windows NT GDI batches calls until GdiFlush or a read. A burst of block
// transfers (the saver's black-out and restore: thousands of one- and
// two-pixel-wide rectangles) then reaches memory row by row, each pixel
// written once with its final value, instead of one cache line per pixel
// per rectangle.
//
// The pixels are those of applying the operations one by one, in order.
// What changed is reported to the screen as the batch is applied, and only
// that: a fill of pixels that already hold its colour reports nothing. To
// know that without reading them again, batches remember, row by row, a run
// of the screen that their fills left in one colour (the black-out's black,
// which later rows and columns cross again); anything else that writes the
// screen makes them forget (WillWriteScreen, ForgetKnownPixels).
// Whatever reads or writes pixels other than through a batched operation
// flushes first: DeviceContext::surface(), CurrentScreen(), a Painter, the
// end of a bitmap, and the display before it shows the screen.
#pragma once

#include "surface.h"

namespace gdi {

// Holds back a fill of area (already clipped to target) with colour.
void BatchFill(Surface& target, const Rect& area, Pixel colour);
// Holds back a copy into area of target (already clipped to both) from
// source, where target pixel (x, y) takes source pixel (x - shiftX, y - shiftY).
// source must not be target.
void BatchCopy(Surface& target, const Rect& area, const Surface& source, int shiftX, int shiftY);

// Applies everything held back.
void FlushBatch();

// Forgets what batches knew of the screen's pixels: something else is about
// to write them, or the screen is another.
void ForgetKnownPixels();

}  // namespace gdi
