// Block transfers: PatBlt and BitBlt.
#include "../kernel/relay.h"
#include "batch.h"
#include "dc.h"
#include "painter.h"

#include <algorithm>
#include <utility>

namespace {

// A rectangle given as a corner and a size. A negative size counts back from
// the corner and takes the corner in, as the NT engine has it: x = 15 with a
// width of -10 covers columns 6 to 15.
gdi::Rect Area(gdi::Point corner, int width, int height)
{
    auto side = [](int from, int size) {
        return size < 0 ? std::pair{from + size + 1, from + 1} : std::pair{from, from + size};
    };
    const auto [left, right] = side(corner.x, gdi::Coord(width));
    const auto [top, bottom] = side(corner.y, gdi::Coord(height));
    return gdi::Rect{left, top, right, bottom};
}

// The raster operations that do not read a source. False for any other.
bool PatternBlit(const gdi::DeviceContext& dc, int x, int y, int width, int height, DWORD rop)
{
    enum class Action { Fill, Invert, Nothing };
    Action action = Action::Fill;
    gdi::Pixel value = 0;
    switch (rop) {
    case BLACKNESS:  // every pixel black
        value = gdi::MakePixel(0, 0, 0);
        break;
    case WHITENESS:  // every pixel white
        value = gdi::MakePixel(255, 255, 255);
        break;
    case PATCOPY:  // the selected brush; the null brush leaves the pixels as they are
        if (dc.brushObject() && dc.brushObject()->colour())
            value = *dc.brushObject()->colour();
        else
            action = Action::Nothing;
        break;
    case DSTINVERT:  // every pixel inverted
        action = Action::Invert;
        break;
    default:
        return false;
    }
    // An inversion reads what is there, so only fills are held back.
    gdi::Painter painter(dc, action == Action::Fill ? gdi::Painter::Access::Batched : gdi::Painter::Access::Direct);
    if (!painter.ready())
        return false;
    if (action == Action::Nothing)
        return true;
    gdi::Surface& surface = painter.surface();
    painter.pieces(Area(painter.at(x, y), width, height), [&](const gdi::Rect& piece) {
        if (painter.batched()) {
            gdi::BatchFill(surface, piece, value);
            return;
        }
        for (int row = piece.top; row < piece.bottom; ++row) {
            gdi::Pixel* pixels = surface.row(row);
            if (action == Action::Fill)
                gdi::FillPixels(pixels + piece.left, piece.width(), value);
            else
                for (int column = piece.left; column < piece.right; ++column)
                    pixels[column] ^= 0x00FFFFFF;
        }
    });
    return true;
}

// SRCCOPY: the source rectangle, as far as it lies on the source's surface,
// to the destination, clipped there.
bool CopyBlit(const gdi::DeviceContext& destination, int x, int y, int width, int height,
              const gdi::DeviceContext& source, int sourceX, int sourceY)
{
    // A copy from a bitmap may be held back; one from the screen reads it, and applies what is held back first.
    const bool fromScreen = source.onScreen();
    gdi::Surface* from = fromScreen ? source.surface() : source.surfaceUnflushed();
    gdi::Painter painter(destination, fromScreen ? gdi::Painter::Access::Direct : gdi::Painter::Access::Batched);
    if (!from || !painter.ready())
        return false;
    const gdi::Point to = painter.at(x, y);
    const gdi::Point at{source.originX() + gdi::Coord(sourceX), source.originY() + gdi::Coord(sourceY)};
    const gdi::Rect wanted = Area(to, width, height);
    // Where the rectangle was normalised, the source moves with it.
    const int shiftX = to.x - at.x;
    const int shiftY = to.y - at.y;
    const gdi::Rect reached =
        wanted.translated(-shiftX, -shiftY).intersected(from->bounds()).translated(shiftX, shiftY).intersected(
            painter.limits());
    if (reached.empty())
        return true;
    const gdi::Rect read = reached.translated(-shiftX, -shiftY);

    // Within one surface, an overlapping source is taken out first so that
    // no pixel is read after it has been written.
    gdi::Surface copy;
    const gdi::Surface* pixels = from;
    gdi::Point origin{0, 0};  // where `pixels` puts the source's (0, 0)
    if (from == &painter.surface() && !read.intersected(reached).empty()) {
        copy = gdi::Surface(read.width(), read.height());
        for (int row = read.top; row < read.bottom; ++row)
            std::copy(from->row(row) + read.left, from->row(row) + read.right, copy.row(row - read.top));
        pixels = &copy;
        origin = gdi::Point{-read.left, -read.top};
    }
    gdi::Surface& surface = painter.surface();
    painter.pieces(reached, [&](const gdi::Rect& piece) {
        if (painter.batched()) {
            gdi::BatchCopy(surface, piece, *from, shiftX, shiftY);
            return;
        }
        for (int row = piece.top; row < piece.bottom; ++row) {
            const gdi::Pixel* in = pixels->row(row - shiftY + origin.y) + (piece.left - shiftX + origin.x);
            std::copy(in, in + piece.width(), surface.row(row) + piece.left);
        }
    });
    return true;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    kernel::relay::Call call("PatBlt");
    call.hex(dc).num(x).num(y).num(width).num(height).num(static_cast<long>(rop));
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    return call.ret<BOOL>(context && PatternBlit(*context, x, y, width, height, rop) ? TRUE : FALSE);
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop)
{
    kernel::relay::Call call("BitBlt");
    call.hex(destination).num(x).num(y).num(width).num(height).hex(source).num(sourceX).num(sourceY).num(
        static_cast<long>(rop));
    gdi::DeviceContext* to = gdi::LookupDC(destination);
    if (!to)
        return call.ret<BOOL>(FALSE);
    if (rop != SRCCOPY)
        return call.ret<BOOL>(PatternBlit(*to, x, y, width, height, rop) ? TRUE : FALSE);
    gdi::DeviceContext* from = gdi::LookupDC(source);
    return call.ret<BOOL>(from && CopyBlit(*to, x, y, width, height, *from, sourceX, sourceY) ? TRUE : FALSE);
}
