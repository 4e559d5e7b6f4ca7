// Lines and shapes: Ellipse, Rectangle, Polyline, MoveTo and LineTo.
#include "../kernel/relay.h"
#include "dc.h"
#include "line.h"
#include "painter.h"
#include "shape.h"

#include <string>

namespace {

// The pen's colour, or nothing to draw lines with.
std::optional<gdi::Pixel> LineColour(const gdi::DeviceContext& dc)
{
    return dc.penObject() ? dc.penObject()->colour() : std::nullopt;
}

// Formats the points for the call trace: (1, 2) and (3, 4) become "{{1, 2}, {3, 4}}". A null
// pointer gives "NULL", and a count of zero or less gives "{}" without reading a point.
std::string PointList(const POINT* points, int count)
{
    if (!points)
        return "NULL";
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ", ";
        text += "{" + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + "}";
    }
    return text + "}";
}

using ShapeDrawer = void (*)(gdi::Painter&, gdi::Point, gdi::Point, const gdi::Pen*, const gdi::Brush*);

// Shared body of Ellipse and Rectangle, which differ only in the drawer they pass. The corners go
// through painter.at before drawing, and the pen goes on as a pointer because a DC may have none.
BOOL DrawShape(HDC dc, int left, int top, int right, int bottom, ShapeDrawer draw)
{
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context)
        return FALSE;
    gdi::Painter painter(*context);
    if (!painter.ready())
        return FALSE;
    draw(painter, painter.at(left, top), painter.at(right, bottom), context->penObject(), context->brushObject());
    return TRUE;
}

}  // namespace

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    kernel::relay::Call call("Ellipse");
    call.hex(dc).num(left).num(top).num(right).num(bottom);
    return call.ret(DrawShape(dc, left, top, right, bottom, gdi::DrawEllipse));
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    kernel::relay::Call call("Rectangle");
    call.hex(dc).num(left).num(top).num(right).num(bottom);
    return call.ret(DrawShape(dc, left, top, right, bottom, gdi::DrawRectangle));
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    kernel::relay::Call call("Polyline");
    // The list is built only when the call is traced, as its cost grows with count. This runs
    // before the arguments are checked, so PointList has to cope with a null pointer itself.
    if (call.traced())
        call.hex(dc).raw(PointList(points, count)).num(count);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context || !points || count < 2)
        return call.ret<BOOL>(FALSE);
    gdi::Painter painter(*context);
    if (!painter.ready())
        return call.ret<BOOL>(FALSE);
    // n points make n - 1 segments, each without its last point.
    if (std::optional<gdi::Pixel> colour = LineColour(*context))
        for (int i = 1; i < count; ++i)
            gdi::DrawSegment(painter, painter.at(points[i - 1].x, points[i - 1].y),
                             painter.at(points[i].x, points[i].y), *colour);
    // A pen without a colour draws nothing, yet the call still succeeds.
    return call.ret<BOOL>(TRUE);
}

BOOL MoveTo(HDC dc, int x, int y)
{
    kernel::relay::Call call("MoveTo");
    call.hex(dc).num(x).num(y);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context)
        return call.ret<BOOL>(FALSE);
    // The position is kept as the caller gave it, apart from gdi::Coord; LineTo applies painter.at
    // when it draws from it.
    context->positionX = gdi::Coord(x);
    context->positionY = gdi::Coord(y);
    return call.ret<BOOL>(TRUE);
}

BOOL LineTo(HDC dc, int x, int y)
{
    kernel::relay::Call call("LineTo");
    call.hex(dc).num(x).num(y);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context)
        return call.ret<BOOL>(FALSE);
    gdi::Painter painter(*context);
    if (!painter.ready())
        return call.ret<BOOL>(FALSE);
    if (std::optional<gdi::Pixel> colour = LineColour(*context))
        gdi::DrawSegment(painter, painter.at(context->positionX, context->positionY), painter.at(x, y), *colour);
    // The position moves only after the segment has used the old one as its start. It moves even
    // when the pen has no colour, but stays put on the failure returns above.
    context->positionX = gdi::Coord(x);
    context->positionY = gdi::Coord(y);
    return call.ret<BOOL>(TRUE);
}
