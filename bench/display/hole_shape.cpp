#include "hole_shape.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace measure {

std::vector<Span> HoleShape()
{
    // Rows of the 12 x 12 disc: the columns l + a to l + b.
    static constexpr int kDisc[12][2] = {{4, 7}, {2, 9}, {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                         {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9}, {4, 7}};
    std::set<std::pair<int, int>> pixels;  // (y, x)
    for (int row = 0; row < 12; ++row)
        for (int x = kDisc[row][0]; x <= kDisc[row][1]; ++x)
            pixels.insert({row - 6, x - 6});
    // The cracks grow a pixel each in turn, at angles off the axes as the
    // saver's are, until the count is reached.
    constexpr double kPi = 3.14159265358979323846;
    for (int step = 7; static_cast<int>(pixels.size()) < kHolePixels; ++step)
        for (int crack = 0; crack < 8 && static_cast<int>(pixels.size()) < kHolePixels; ++crack) {
            const double angle = kPi / 8 + crack * kPi / 4;
            const double c = std::cos(angle), s = std::sin(angle);
            const double scale = step / std::max(std::fabs(c), std::fabs(s));
            pixels.insert({static_cast<int>(std::lround(s * scale)), static_cast<int>(std::lround(c * scale))});
        }
    std::vector<Span> spans;
    for (const auto& [y, x] : pixels) {
        if (!spans.empty() && spans.back().y == y && spans.back().x + spans.back().width == x)
            ++spans.back().width;
        else
            spans.push_back(Span{x, y, 1});
    }
    return spans;
}

void PlaceHole(const std::vector<Span>& shape, int x, int y, int width, int height, std::vector<Span>& spans)
{
    spans.clear();
    for (const Span& span : shape) {
        const int row = y + span.y;
        const int left = std::max(0, x + span.x);
        const int right = std::min(width, x + span.x + span.width);
        if (row >= 0 && row < height && left < right)
            spans.push_back(Span{left, row, right - left});
    }
}

}  // namespace measure
