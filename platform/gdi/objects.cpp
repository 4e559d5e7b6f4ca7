// Bitmaps, pens and brushes: CreateCompatibleBitmap, CreatePen,
// CreateSolidBrush and DeleteObject.
#include "objects.h"

#include "../kernel/relay.h"
#include "batch.h"
#include "colour.h"
#include "dc.h"
#include "gdi.h"

#include <new>

namespace gdi {

namespace {

// 256 MiB of pixels: more than any screen needs, little enough to allocate.
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

}  // namespace

Bitmap::~Bitmap() { FlushBatch(); }

HBITMAP MakeBitmap(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxBitmapPixels)
        return 0;
    try {
        return kernel::Handles().insert(std::make_unique<Bitmap>(width, height));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

Bitmap* LookupBitmap(HBITMAP bitmap) { return kernel::Handles().get<Bitmap>(bitmap, kernel::ObjectKind::Bitmap); }

Pen* LookupPen(HPEN pen) { return kernel::Handles().get<Pen>(pen, kernel::ObjectKind::Pen); }

Brush* LookupBrush(HBRUSH brush) { return kernel::Handles().get<Brush>(brush, kernel::ObjectKind::Brush); }

}  // namespace gdi

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    kernel::relay::Call call("CreateCompatibleBitmap");
    call.hex(dc).num(width).num(height);
    if (!gdi::LookupDC(dc))
        return call.retHex(0);
    return call.retHex(gdi::MakeBitmap(width, height));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    kernel::relay::Call call("CreateSolidBrush");
    call.num(static_cast<long>(color));
    return call.retHex(kernel::Handles().insert(std::make_unique<gdi::Brush>(gdi::PixelFromColorRef(color))));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    kernel::relay::Call call("CreatePen");
    call.num(style).num(width).num(static_cast<long>(color));
    // Every pen draws one pixel wide, whatever width it asks for, and every
    // style but PS_NULL draws solid: the saver only ever uses the default
    // one-pixel solid pen.
    std::optional<gdi::Pixel> colour;
    if (style != PS_NULL)
        colour = gdi::PixelFromColorRef(color);
    return call.retHex(kernel::Handles().insert(std::make_unique<gdi::Pen>(colour)));
}

BOOL DeleteObject(HGDIOBJ object)
{
    kernel::relay::Call call("DeleteObject");
    call.hex(object);
    kernel::Object* found = kernel::Handles().find(object);
    if (!found)
        return call.ret<BOOL>(FALSE);
    switch (found->kind()) {
    case kernel::ObjectKind::Bitmap:
    case kernel::ObjectKind::Brush:
    case kernel::ObjectKind::Pen:
    case kernel::ObjectKind::Font:
        break;
    default:  // DCs, windows and the rest have their own ways to go
        return call.ret<BOOL>(FALSE);
    }
    // Stock objects are not the caller's to free: deleting one does nothing, successfully.
    if (gdi::IsStockObject(object))
        return call.ret<BOOL>(TRUE);
    // An object selected into a DC stays until it is selected out.
    if (gdi::IsSelected(object))
        return call.ret<BOOL>(FALSE);
    // A memory DC's default bitmap goes with its DC.
    if (gdi::DefaultBitmapOwner(object))
        return call.ret<BOOL>(TRUE);
    return call.ret<BOOL>(kernel::Handles().erase(object) ? TRUE : FALSE);
}
