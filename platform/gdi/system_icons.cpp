#include "system_icons.h"

#include <array>
#include <cmath>

namespace gdi {

namespace {

constexpr int kSize = look::kIconSize;
constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255);
constexpr Pixel kTransparent = MakePixel(255, 255, 255);  // a mask pixel that keeps the screen

// An icon being drawn: shapes are painted where they cover a pixel's centre,
// and each painted pixel becomes opaque.
class IconPainter {
public:
    IconPainter() : icon_{Surface(kSize, kSize, kBlack), Surface(kSize, kSize, kTransparent)} {}

    template <class Shape>
    void paint(Shape covers, Pixel colour)
    {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (covers(x + 0.5, y + 0.5)) {
                    icon_.image.setPixel(x, y, colour);
                    icon_.mask.setPixel(x, y, kBlack);
                }
    }

    look::IconImage take() { return std::move(icon_); }

private:
    look::IconImage icon_;
};

// Shapes, as tests of a point.

auto Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

auto Box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// A stroke of the given half width along the segment from (x0, y0) to (x1, y1).
auto Stroke(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y) {
        const double dx = x1 - x0;
        const double dy = y1 - y0;
        const double along = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double ex = x - (x0 + along * dx);
        const double ey = y - (y0 + along * dy);
        return ex * ex + ey * ey <= halfWidth * halfWidth;
    };
}

// The triangle with its point at the top centre and its base at the bottom.
auto Triangle(double top, double bottom, double halfBase)
{
    return [=](double x, double y) {
        if (y < top || y > bottom)
            return false;
        const double half = halfBase * (y - top) / (bottom - top);
        return std::abs(x - kSize / 2.0) <= half;
    };
}

// The top half of a ring: the bow of a question mark.
auto UpperArc(double cx, double cy, double inner, double outer)
{
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return y <= cy && d >= inner * inner && d <= outer * outer;
    };
}

// A round badge: black rim, coloured face.
void Badge(IconPainter& painter, Pixel face)
{
    painter.paint(Disc(16, 16, 15.5), kBlack);
    painter.paint(Disc(16, 16, 14.2), face);
}

look::IconImage Hand()
{
    IconPainter painter;
    Badge(painter, MakePixel(255, 0, 0));
    painter.paint(Stroke(10.5, 10.5, 21.5, 21.5, 2.3), kWhite);
    painter.paint(Stroke(21.5, 10.5, 10.5, 21.5, 2.3), kWhite);
    return painter.take();
}

look::IconImage Exclamation()
{
    IconPainter painter;
    painter.paint(Triangle(1, 30, 15.5), kBlack);
    painter.paint(Triangle(3.5, 28.6, 13.0), MakePixel(255, 255, 0));
    painter.paint(Stroke(16, 11, 16, 20.5, 1.9), kBlack);
    painter.paint(Disc(16, 24.8, 2.0), kBlack);
    return painter.take();
}

look::IconImage Asterisk()
{
    IconPainter painter;
    Badge(painter, kWhite);
    const Pixel blue = MakePixel(0, 0, 255);
    painter.paint(Disc(16, 8.8, 2.4), blue);
    painter.paint(Box(13.5, 13, 18.5, 24), blue);
    painter.paint(Box(11.5, 12, 18.5, 14), blue);
    painter.paint(Box(11.5, 23, 20.5, 25.5), blue);
    return painter.take();
}

look::IconImage Question()
{
    IconPainter painter;
    Badge(painter, kWhite);
    const Pixel green = MakePixel(0, 128, 0);
    painter.paint(UpperArc(16, 12, 3.3, 6.9), green);
    painter.paint(Stroke(20.9, 12, 16, 17.5, 1.8), green);
    painter.paint(Stroke(16, 17.5, 16, 20, 1.8), green);
    painter.paint(Disc(16, 24.5, 2.1), green);
    return painter.take();
}

look::IconImage Application()
{
    IconPainter painter;
    // A blank window: black frame, navy title bar, white client area.
    painter.paint(Box(2, 4, 30, 28), kBlack);
    painter.paint(Box(3, 5, 29, 27), kWhite);
    painter.paint(Box(3, 5, 29, 10), look::kActiveCaption);
    painter.paint(Box(3, 10, 29, 11), kBlack);
    return painter.take();
}

struct Entry {
    LPCSTR name;
    look::IconImage (*draw)();
};

const Entry kEntries[] = {
    {IDI_APPLICATION, Application}, {IDI_HAND, Hand},         {IDI_QUESTION, Question},
    {IDI_EXCLAMATION, Exclamation}, {IDI_ASTERISK, Asterisk},
};

}  // namespace

const look::IconImage* SystemIcon(LPCSTR name)
{
    static const auto icons = [] {
        std::array<look::IconImage, std::size(kEntries)> drawn;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            drawn[i] = kEntries[i].draw();
        return drawn;
    }();
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (kEntries[i].name == name)
            return &icons[i];
    return nullptr;
}

}  // namespace gdi
