// The GDI objects behind HBITMAP, HPEN and HBRUSH, kept in the handle table.
#pragma once

#include "../kernel/handles.h"
#include "surface.h"

#include <optional>

namespace gdi {

class Bitmap : public kernel::Object {
public:
    Bitmap(int width, int height) : Object(kernel::ObjectKind::Bitmap), surface_(width, height) {}
    // Held-back copies may still read the pixels: they are applied first.
    ~Bitmap() override;

    Surface& surface() { return surface_; }

private:
    Surface surface_;
};

// What a pen or a brush lays down: one colour, or nothing (the null pen and brush).
class Tool : public kernel::Object {
public:
    Tool(kernel::ObjectKind kind, std::optional<Pixel> colour) : Object(kind), colour_(colour) {}

    const std::optional<Pixel>& colour() const { return colour_; }

private:
    std::optional<Pixel> colour_;
};

class Pen : public Tool {
public:
    explicit Pen(std::optional<Pixel> colour) : Tool(kernel::ObjectKind::Pen, colour) {}
};

class Brush : public Tool {
public:
    explicit Brush(std::optional<Pixel> colour) : Tool(kernel::ObjectKind::Brush, colour) {}
};

// A black bitmap of that size in the handle table, or 0 when the size is
// empty or too large to allocate.
HBITMAP MakeBitmap(int width, int height);

Bitmap* LookupBitmap(HBITMAP bitmap);
Pen* LookupPen(HPEN pen);
Brush* LookupBrush(HBRUSH brush);

}  // namespace gdi
