// Device contexts: where drawing goes (the screen, or the bitmap selected
// into a memory DC), through which origin and clip region, with which pen,
// brush and font.
#pragma once

#include "../kernel/handles.h"
#include "objects.h"
#include "region.h"

namespace gdi {

class DeviceContext : public kernel::Object {
public:
    enum class Target {
        Window,   // a window's part of the screen (OpenScreenDC)
        Display,  // the whole screen (CreateDC "DISPLAY")
        Memory,   // the bitmap selected into it (CreateCompatibleDC)
    };

    // A screen DC: logical (0, 0) lies at (originX, originY) of the screen.
    DeviceContext(Target target, int originX, int originY);
    // A memory DC drawing on its own default bitmap, which it frees when it goes.
    explicit DeviceContext(HBITMAP defaultBitmap);
    ~DeviceContext() override;

    Target target() const { return target_; }
    bool onScreen() const { return target_ != Target::Memory; }
    // The pixels drawn on, ready to be written; null when there is no
    // screen. Held-back operations are applied first.
    Surface* surface() const;
    // The same, leaving them pending: for batched drawing.
    Surface* surfaceUnflushed() const;

    int originX() const { return originX_; }
    int originY() const { return originY_; }

    // In target coordinates, never reaching past the target's edges.
    const Region& clip() const { return clip_; }
    void setClip(const Region& clip);

    HPEN pen() const { return pen_; }
    HBRUSH brush() const { return brush_; }
    HBITMAP bitmap() const { return bitmap_; }
    HFONT font() const { return font_; }
    const Pen* penObject() const { return penObject_; }
    const Brush* brushObject() const { return brushObject_; }
    HBITMAP defaultBitmap() const { return defaultBitmap_; }

    // Makes the object current for its kind and returns the one it replaces,
    // or 0 when it cannot be selected here.
    HGDIOBJ select(HGDIOBJ object);
    bool holds(HGDIOBJ object) const;

    // The current position of MoveTo and LineTo, in logical coordinates.
    int positionX = 0;
    int positionY = 0;

    // For text output.
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);

private:
    HGDIOBJ selectBitmap(HBITMAP handle, Bitmap& bitmap);

    Target target_;
    int originX_ = 0;
    int originY_ = 0;
    Region clip_;
    HPEN pen_ = 0;
    HBRUSH brush_ = 0;
    HBITMAP bitmap_ = 0;
    HFONT font_ = 0;
    const Pen* penObject_ = nullptr;
    const Brush* brushObject_ = nullptr;
    Bitmap* bitmapObject_ = nullptr;
    HBITMAP defaultBitmap_ = 0;
};

// For the window manager: a DC on the screen whose logical (0, 0) is at
// (originX, originY), drawing only inside clip (screen coordinates).
// 0 when there is no screen.
HDC OpenScreenDC(int originX, int originY, const Region& clip);
// Frees a DC made by OpenScreenDC; false for any other handle.
bool CloseScreenDC(HDC dc);

DeviceContext* LookupDC(HDC dc);

// True while some DC has the object selected.
bool IsSelected(HGDIOBJ object);
// The DC whose default bitmap this is, if any.
DeviceContext* DefaultBitmapOwner(HBITMAP bitmap);

}  // namespace gdi
