// Closed shapes: outlined with the pen, filled with the brush, inside a box
// whose right and bottom edges are excluded.
#pragma once

#include "objects.h"
#include "painter.h"

namespace gdi {

// The box is in target coordinates, in any corner order. A pen or brush that
// is null (or absent) leaves its part of the shape untouched.
void DrawEllipse(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush);
void DrawRectangle(Painter& painter, Point corner, Point opposite, const Pen* pen, const Brush* brush);

}  // namespace gdi
