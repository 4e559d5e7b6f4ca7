// SetPixel and GetPixel.
#include "../kernel/relay.h"
#include "colour.h"
#include "dc.h"
#include "painter.h"

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    kernel::relay::Call call("SetPixel");
    call.hex(dc).num(x).num(y).num(static_cast<long>(color));
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context)
        return call.ret(gdi::CLR_INVALID);
    // Direct access applies held-back fills and copies first, so this pixel lands on top of them.
    // The painter's destructor reports the changed pixel.
    gdi::Painter painter(*context);
    gdi::Point p = painter.at(x, y);
    if (!painter.ready() || !painter.visible(p.x, p.y))
        return call.ret(gdi::CLR_INVALID);
    const gdi::Pixel value = gdi::PixelFromColorRef(color);
    painter.plot(p.x, p.y, value);
    // The result is converted back from the stored pixel value, not echoed from the argument.
    return call.ret(gdi::ColorRefFromPixel(value));
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    kernel::relay::Call call("GetPixel");
    call.hex(dc).num(x).num(y);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context)
        return call.ret(gdi::CLR_INVALID);
    // Reading goes through a Painter too, because its constructor applies held-back drawing that
    // may cover this pixel. Nothing is plotted, so no damage is reported.
    gdi::Painter painter(*context);
    gdi::Point p = painter.at(x, y);
    if (!painter.ready() || !painter.visible(p.x, p.y))
        return call.ret(gdi::CLR_INVALID);
    return call.ret(gdi::ColorRefFromPixel(painter.surface().pixel(p.x, p.y)));
}
