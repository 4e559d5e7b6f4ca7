// Arguments far outside the 16-bit range, or none at all: nothing crashes,
// nothing is drawn off the screen, and the result says what happened.
#include "gdi_fixture.h"

#include <climits>

namespace gdi_test {
namespace {

// The lambdas in the table capture nothing, which lets them convert to this plain function
// pointer.
struct Extreme {
    const char* name;
    BOOL (*call)(HDC dc);
};

// The case as the test's name shows it.
void PrintTo(const Extreme& c, std::ostream* os) { *os << c.name; }

// The spans do not fit an int: INT_MAX - INT_MIN is 4294967295. Sums can land on the other side of
// zero: HugePatBlt ends at INT_MIN + INT_MAX = -1, wholly off the screen, and must still return
// TRUE.
const Extreme kExtremes[] = {
    {"HugeEllipse", [](HDC dc) { return Ellipse(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
    {"HugeRectangle", [](HDC dc) { return Rectangle(dc, INT_MAX, INT_MAX, INT_MIN, 5); }},
    {"FarLine",
     [](HDC dc) {
         // Rises 37 rows over the full int range. x = 0 is half way, so the line enters the screen
         // at about row 21, which an overflow in the slope would miss.
         MoveTo(dc, INT_MIN, 3);
         return LineTo(dc, INT_MAX, 40);
     }},
    {"SteepFarLine",
     [](HDC dc) {
         MoveTo(dc, 30, INT_MAX);
         return LineTo(dc, 31, INT_MIN);
     }},
    {"EdgesOfShortRange",
     [](HDC dc) {
         // Neighbouring points differ by 65535, too much for a signed short. The first segment
         // runs along x = y through the screen, the second lies on row 32767, and the third keeps
         // x + y = -1 and just misses the corner.
         const POINT points[] = {{-32768, -32768}, {32767, 32767}, {-32768, 32767}, {32767, -32768}};
         return Polyline(dc, points, 4);
     }},
    {"HugePatBlt", [](HDC dc) { return PatBlt(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, BLACKNESS); }},
    {"HugeNegativePatBlt", [](HDC dc) { return PatBlt(dc, INT_MAX, INT_MAX, INT_MIN, INT_MIN, DSTINVERT); }},
    {"HugeBitBlt", [](HDC dc) { return BitBlt(dc, INT_MIN, 0, INT_MAX, INT_MAX, dc, INT_MAX, INT_MIN, SRCCOPY); }},
    {"HugeNegativeBitBlt", [](HDC dc) { return BitBlt(dc, 10, 10, INT_MIN, INT_MIN, dc, 0, 0, SRCCOPY); }},
};

class ExtremeTest : public GdiTest, public ::testing::WithParamInterface<Extreme> {};

TEST_P(ExtremeTest, StaysOnTheScreen)
{
    EXPECT_TRUE(GetParam().call(dc));
    for (const gdi::Rect& damage : screen.damaged) {
        EXPECT_FALSE(damage.empty());
        // Clipping to the screen changes nothing exactly when the rectangle already lies inside
        // it.
        EXPECT_EQ(damage.intersected(pixels().bounds()), damage);
    }
    // Whatever changed is reported.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_TRUE(!(pixels().pixel(x, y) != kWhite) || screen.reported(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Calls, ExtremeTest, ::testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, DeadHandlesFailEverywhere)
{
    HDC memory = CreateCompatibleDC(dc);
    ASSERT_TRUE(DeleteDC(memory));
    const POINT points[] = {{0, 0}, {5, 5}};
    // A handle that was valid once and one that never was must fail alike.
    for (HDC gone : {memory, HDC(0)}) {
        EXPECT_FALSE(Ellipse(gone, 0, 0, 5, 5));
        EXPECT_FALSE(Rectangle(gone, 0, 0, 5, 5));
        EXPECT_FALSE(Polyline(gone, points, 2));
        EXPECT_FALSE(MoveTo(gone, 1, 1));
        EXPECT_FALSE(LineTo(gone, 1, 1));
        EXPECT_FALSE(PatBlt(gone, 0, 0, 5, 5, BLACKNESS));
        EXPECT_FALSE(BitBlt(gone, 0, 0, 5, 5, dc, 0, 0, SRCCOPY));
        // The target is alive here and just the source is dead. The call must fail before it
        // draws, or the damage list checked at the end would not be empty.
        EXPECT_FALSE(BitBlt(dc, 0, 0, 5, 5, gone, 0, 0, SRCCOPY));
        EXPECT_FALSE(DeleteDC(gone));
        EXPECT_EQ(SelectObject(gone, GetStockObject(BLACK_PEN)), 0);
    }
    EXPECT_TRUE(screen.damaged.empty());
}

}  // namespace
}  // namespace gdi_test
