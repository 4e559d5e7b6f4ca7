#include "picture.h"

#include <cmath>
#include <cstdlib>

namespace icon {

namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kTeal = 6;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kDarkGrey = 8;
constexpr std::uint8_t kCyan = 14;
constexpr std::uint8_t kWhite = 15;

constexpr int kCentreX = 14;
constexpr int kCentreY = 15;

// A small linear congruential generator, so that every build draws the same cracks.
class Generator {
public:
    int next(int range)
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7FFF) % range;
    }

private:
    std::uint32_t state_ = 1991;
};

class Canvas {
public:
    explicit Canvas(Picture& picture) : picture_(picture) {}

    void plot(int x, int y, std::uint8_t colour)
    {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || picture_.clear(x, y))
            return;
        picture_.colour[y * kSize + x] = colour;
    }

    // A straight line from (x0, y0) to (x1, y1), both ends drawn.
    void line(int x0, int y0, int x1, int y1, std::uint8_t colour)
    {
        int dx = std::abs(x1 - x0);
        int dy = -std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1;
        int sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            plot(x0, y0, colour);
            if (x0 == x1 && y0 == y1)
                return;
            int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

private:
    Picture& picture_;
};

// A pane of desktop with rounded corners, lit from the top left.
void DrawPane(Picture& picture)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int cx = x < 4 ? 4 - x : x > kSize - 5 ? x - (kSize - 5) : 0;
            int cy = y < 4 ? 4 - y : y > kSize - 5 ? y - (kSize - 5) : 0;
            bool outside = cx * cx + cy * cy > 16;
            picture.transparent[y * kSize + x] = outside;
            picture.colour[y * kSize + x] = outside ? kBlack : kTeal;
        }
    }
    Canvas canvas(picture);
    for (int i = 0; i < kSize; ++i) {
        canvas.plot(i, 0, kCyan);
        canvas.plot(0, i, kCyan);
        canvas.plot(i, kSize - 1, kBlack);
        canvas.plot(kSize - 1, i, kBlack);
    }
}

// Eight jagged cracks, one in each direction, each a chain of short segments
// that wander off the straight line and thin out towards their ends.
void DrawCracks(Canvas& canvas, Generator& random)
{
    constexpr double kPi = 3.14159265358979323846;
    for (int crack = 0; crack < 8; ++crack) {
        double angle = crack * kPi / 4 + (random.next(41) - 20) * kPi / 360;
        double length = 12 + random.next(5);
        int x = kCentreX;
        int y = kCentreY;
        for (double reach = 3; reach < length; reach += 2 + random.next(2)) {
            double wander = (random.next(3) - 1) * 0.9;
            int nx = kCentreX + static_cast<int>(std::lround(reach * std::cos(angle) - wander * std::sin(angle)));
            int ny = kCentreY + static_cast<int>(std::lround(reach * std::sin(angle) + wander * std::cos(angle)));
            canvas.line(x, y, nx, ny, reach < length * 0.75 ? kBlack : kDarkGrey);
            x = nx;
            y = ny;
        }
    }
}

// The hole: black, with a grey rim torn around it and a glint on its edge.
void DrawHole(Canvas& canvas)
{
    for (int dy = -5; dy <= 5; ++dy) {
        for (int dx = -5; dx <= 5; ++dx) {
            int d = dx * dx + dy * dy;
            if (d <= 10)
                canvas.plot(kCentreX + dx, kCentreY + dy, kBlack);
            else if (d <= 20)
                canvas.plot(kCentreX + dx, kCentreY + dy, dx + dy < 0 ? kLightGrey : kDarkGrey);
        }
    }
    canvas.plot(kCentreX - 2, kCentreY - 3, kWhite);
    canvas.plot(kCentreX - 3, kCentreY - 2, kWhite);
}

}  // namespace

Picture DrawPicture()
{
    Picture picture;
    DrawPane(picture);
    Canvas canvas(picture);
    Generator random;
    DrawCracks(canvas, random);
    DrawHole(canvas);
    return picture;
}

}  // namespace icon
