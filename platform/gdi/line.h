// The line rule of the Windows NT drawing engine.
#pragma once

#include "painter.h"

namespace gdi {

// Draws the segment from `from` to `to` (target coordinates) in one colour:
// one pixel per step along the major axis (x when |dx| >= |dy|), starting at
// `from` and leaving out `to`; the other coordinate is the exact value
// rounded half toward minus infinity. A segment of length 0 draws nothing.
void DrawSegment(Painter& painter, Point from, Point to, Pixel value);

}  // namespace gdi
