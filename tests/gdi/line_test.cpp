#include "gdi_fixture.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace gdi_test {
namespace {

struct LineCase {
    const char* name;
    // Like the pixels, relative to (20, 20), which leaves room on the screen for the negative
    // offsets.
    POINT from, to;
    std::vector<std::pair<int, int>> pixels;  // relative to (20, 20)
};

// The case as the test's name shows it.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Worked out by hand: x runs when |dx| >= |dy|, y otherwise; the other
// coordinate is exact, rounded half toward minus infinity; the end is left out.
const LineCase kLines[] = {
    {"Octant1", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"Octant2", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
    {"Octant3", {0, 0}, {-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}}},
    {"Octant4", {0, 0}, {-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}}},
    {"Octant5", {0, 0}, {-5, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}},
    {"Octant6", {0, 0}, {-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}}},
    {"Octant7", {0, 0}, {2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}}},
    {"Octant8", {0, 0}, {5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}}},
    {"Octant1Reversed", {5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
    {"Octant2Reversed", {2, 5}, {0, 0}, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}}},
    // Halves: 0.5 and 1.5 go down, -0.5 and -1.5 go to -1 and -2.
    {"HalfDown", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"HalfDownReversed", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
    {"HalfUp", {0, 0}, {4, -2}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
    {"HalfUpReversed", {4, -2}, {0, 0}, {{4, -2}, {3, -2}, {2, -1}, {1, -1}}},
    {"HalfRight", {0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    {"HalfLeft", {0, 0}, {-2, 4}, {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}}},
    {"HalfLeftReversed", {-2, 4}, {0, 0}, {{-2, 4}, {-2, 3}, {-1, 2}, {-1, 1}}},
    {"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
    {"DiagonalLeft", {0, 0}, {-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}}},
    {"Horizontal", {0, 0}, {-4, 0}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
    {"Vertical", {0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}}},
    {"ZeroLength", {3, 3}, {3, 3}, {}},
};

// Both ways of drawing a line have to give the same pixels, so each case runs once with either.
enum class Method { Polyline, LineTo };

void PrintTo(Method method, std::ostream* os) { *os << (method == Method::Polyline ? "Polyline" : "LineTo"); }

// GdiTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LineTest : public GdiTest, public ::testing::WithParamInterface<std::tuple<LineCase, Method>> {};

TEST_P(LineTest, DrawsExactlyTheWorkedPixels)
{
    const auto& [line, method] = GetParam();
    const POINT from{static_cast<std::int16_t>(20 + line.from.x), static_cast<std::int16_t>(20 + line.from.y)};
    const POINT to{static_cast<std::int16_t>(20 + line.to.x), static_cast<std::int16_t>(20 + line.to.y)};
    if (method == Method::Polyline) {
        const POINT points[] = {from, to};
        EXPECT_TRUE(Polyline(dc, points, 2));
    } else {
        EXPECT_TRUE(MoveTo(dc, from.x, from.y));
        EXPECT_TRUE(LineTo(dc, to.x, to.y));
    }
    PixelSet expected;
    for (const auto& [x, y] : line.pixels)
        expected.insert({20 + x, 20 + y});
    EXPECT_EQ(PixelsOf(pixels(), kBlack), expected);
    // Reported in pieces that hold every pixel set and at most as many again.
    EXPECT_EQ(screen.damaged.empty(), expected.empty());
    std::size_t reported = 0;
    for (const gdi::Rect& piece : screen.damaged)
        reported += static_cast<std::size_t>(piece.width() * piece.height());
    EXPECT_LE(reported, 2 * expected.size());
    for (const auto& [x, y] : expected)
        EXPECT_TRUE(screen.reported(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, ::testing::Combine(::testing::ValuesIn(kLines),
                                                              ::testing::Values(Method::Polyline, Method::LineTo)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Method::Polyline ? "_Polyline" : "_LineTo");
                         });

TEST_F(GdiTest, PolylineOfNPointsDrawsNMinusOneSegmentsWithoutTheLastPoint)
{
    const POINT square[] = {{10, 10}, {14, 10}, {14, 13}, {10, 13}};
    EXPECT_TRUE(Polyline(dc, square, 4));
    const PixelSet expected = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {14, 11},
                               {14, 12}, {14, 13}, {13, 13}, {12, 13}, {11, 13}};
    EXPECT_EQ(PixelsOf(pixels(), kBlack), expected);
    // Its sides are pieces of their own: nothing inside is reported.
    EXPECT_EQ(screen.damaged, (std::vector<gdi::Rect>{{10, 10, 14, 11}, {14, 10, 15, 13}, {11, 13, 15, 14}}));
}

// What a polyline sets is reported in pieces that keep to it, each holding
// at most twice the pixels set in it: a large square's inside is not
// reported, and a crack of short jagged segments sends at most twice its
// pixels, its steps joined two at a time.
TEST_F(GdiTest, APolylineIsReportedInSmallPiecesAlongIt)
{
    const POINT square[] = {{4, 4}, {58, 4}, {58, 42}, {4, 42}, {4, 4}};
    std::vector<POINT> zigzag;
    for (int i = 0; i <= 30; ++i)
        zigzag.push_back(POINT{static_cast<std::int16_t>(2 + 2 * i), static_cast<std::int16_t>(i % 2 ? 22 : 20)});
    struct Case {
        const char* what;
        std::vector<POINT> points;
        std::size_t mostPieces;
        std::optional<std::pair<int, int>> notReported;
    } cases[] = {
        {"a large square", {std::begin(square), std::end(square)}, 4, std::pair{31, 23}},
        {"a crack of 30 segments of 2 pixels", zigzag, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        screen.damaged.clear();
        EXPECT_TRUE(Polyline(dc, c.points.data(), static_cast<int>(c.points.size()))) << c.what;
        EXPECT_LE(screen.damaged.size(), c.mostPieces) << c.what;
        int reported = 0;
        for (const gdi::Rect& piece : screen.damaged)
            reported += piece.width() * piece.height();
        int drawn = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels().pixel(x, y) == kBlack) {
                    ++drawn;
                    EXPECT_TRUE(screen.reported(x, y)) << c.what << ": " << x << "," << y;
                }
        EXPECT_GT(drawn, 55) << c.what;
        EXPECT_LE(reported, 2 * drawn) << c.what;
        if (c.notReported) {
            EXPECT_FALSE(screen.reported(c.notReported->first, c.notReported->second)) << c.what;
        }
    }
}

TEST_F(GdiTest, PolylineNeedsTwoPoints)
{
    const POINT points[] = {{1, 1}, {5, 5}};
    // A single point has no segment. The array does hold two points, so it is the count that is
    // refused.
    for (int count : {1, 0, -3})
        EXPECT_FALSE(Polyline(dc, points, count)) << count;
    EXPECT_FALSE(Polyline(dc, nullptr, 2));
    EXPECT_FALSE(Polyline(0, points, 2));
    EXPECT_TRUE(PixelsOf(pixels(), kBlack).empty());
}

TEST_F(GdiTest, LineToMovesTheCurrentPosition)
{
    MoveTo(dc, 10, 10);
    LineTo(dc, 15, 10);
    LineTo(dc, 15, 14);
    // The first line leaves out its end, (15, 10), and the second draws it as its start, which
    // shows that the position moved there. The end of the second, (15, 14), stays white.
    const PixelSet expected = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10},
                               {15, 10}, {15, 11}, {15, 12}, {15, 13}};
    EXPECT_EQ(PixelsOf(pixels(), kBlack), expected);
}

TEST_F(GdiTest, LinesTakeThePenColourAndTheNullPenDrawsNothing)
{
    const POINT points[] = {{2, 2}, {9, 2}};
    HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));  // drawn one pixel wide
    HGDIOBJ old = SelectObject(dc, red);
    EXPECT_TRUE(Polyline(dc, points, 2));
    // From x = 2 to 8, the end at 9 left out. A line three pixels wide would set more than these
    // 7.
    EXPECT_EQ(PixelsOf(pixels(), gdi::MakePixel(255, 0, 0)).size(), 7u);

    // The call also takes the red pen out of the DC. Its result is not kept, for old must go on
    // holding the pen that was there at the start.
    SelectObject(dc, GetStockObject(NULL_PEN));
    const POINT other[] = {{2, 5}, {9, 5}};
    EXPECT_TRUE(Polyline(dc, other, 2));
    EXPECT_EQ(pixels().pixel(4, 5), kWhite);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(red));
}

// A crack that runs off every edge of the screen: the pixels that land on the
// screen are those the same crack draws on a surface large enough to hold it.
TEST_F(GdiTest, PolylineLeavingTheSurfaceKeepsItsOnScreenPixels)
{
    const POINT crack[] = {{30, 20}, {62, 44}, {94, 71}, {-40, -30}, {10, 100}, {103, -50}, {-200, 31}, {31, 21}};
    constexpr int kCount = sizeof crack / sizeof crack[0];
    EXPECT_TRUE(Polyline(dc, crack, kCount));

    // The crack reaches from -200 to 103 in x and from -50 to 100 in y, so a shift of 200 brings
    // every point to 0 or above, and well inside the 464 x 448 bitmap.
    constexpr int kShift = 200;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP big = CreateCompatibleBitmap(dc, kWidth + 2 * kShift, kHeight + 2 * kShift);
    HGDIOBJ old = SelectObject(memory, big);
    // Gives the bitmap the same white ground as the screen, so that the pixels beside the line
    // compare equal too.
    PatBlt(memory, 0, 0, kWidth + 2 * kShift, kHeight + 2 * kShift, WHITENESS);
    POINT shifted[kCount];
    for (int i = 0; i < kCount; ++i)
        shifted[i] = POINT{static_cast<std::int16_t>(crack[i].x + kShift), static_cast<std::int16_t>(crack[i].y + kShift)};
    EXPECT_TRUE(Polyline(memory, shifted, kCount));

    const gdi::Surface& reference = BitmapPixels(big);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Catches a line cut at the edge by moving its end there: the rounded end would change
            // the slope and shift pixels that are still on the screen.
            EXPECT_EQ(pixels().pixel(x, y), reference.pixel(x + kShift, y + kShift)) << x << "," << y;
            drawn += pixels().pixel(x, y) == kBlack;
        }
    EXPECT_GT(drawn, 100);
    // Reported on the screen only, every pixel set among it, in pieces that
    // keep near the line: a piece of n pixels has a box of at most n x n.
    std::int64_t reportedArea = 0;
    for (const gdi::Rect& damage : screen.damaged) {
        // A rectangle that the intersection with the screen leaves unchanged lies wholly on it.
        EXPECT_EQ(damage.intersected(pixels().bounds()), damage);
        reportedArea += static_cast<std::int64_t>(damage.width()) * damage.height();
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_TRUE(!(pixels().pixel(x, y) == kBlack) || screen.reported(x, y)) << x << "," << y;
    // With n at most 16, a box of n x n is at most 16 n, which allows 16 reported pixels for each
    // one drawn.
    EXPECT_LE(reportedArea, 16 * drawn);

    // The bitmap has to leave the DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(memory, old);
    DeleteObject(big);
    DeleteDC(memory);
}

}  // namespace
}  // namespace gdi_test
