/*
 * Checks PatBlt and BitBlt pixel by pixel on a small white screen, together with the rectangles
 * the screen is told have changed. Tables of cases pair a call's arguments with the rectangle it
 * should leave changed, and one parameterised test works through each table, looking at the pixels
 * outside that rectangle too. Copies start from a memory DC whose bitmap holds a known pattern, so
 * a wrong offset shows as a wrong colour. The last tests copy within a single surface, where
 * source and destination overlap.
 */
#include "gdi_fixture.h"

#include "gdi/colour.h"

namespace gdi_test {
namespace {

// One call and its result. The rectangle's right and bottom are exclusive, and an empty one means
// that nothing is drawn and nothing reported.
struct PatCase {
    const char* name;
    int x, y, width, height;
    gdi::Rect blackened;  // on the 64 x 48 screen
};

// The case as the test's name shows it.
void PrintTo(const PatCase& c, std::ostream* os) { *os << c.name; }

// Expected rectangles are already clipped to the screen. OverTopLeft starts at (-3, -2) and is 6
// by 5, so columns -3 to 2 and rows -2 to 2 leave {0, 0, 3, 3}. NegativeWidth covers columns 6 to
// 15: the left edge is 15 - 10 + 1.
const PatCase kPatCases[] = {
    {"Plain", 5, 5, 10, 3, {5, 5, 15, 8}},
    {"ZeroWidth", 5, 5, 0, 3, {}},
    {"ZeroHeight", 5, 5, 10, 0, {}},
    // A negative size counts back from the corner, taking the corner in.
    {"NegativeWidth", 15, 5, -10, 3, {6, 5, 16, 8}},
    {"NegativeHeight", 5, 8, 10, -3, {5, 6, 15, 9}},
    {"NegativeBoth", 15, 8, -10, -3, {6, 6, 16, 9}},
    {"NegativeOne", 12, 30, -1, 9, {12, 30, 13, 39}},
    {"OverTopLeft", -3, -2, 6, 5, {0, 0, 3, 3}},
    {"OverBottomRight", 60, 45, 10, 10, {60, 45, 64, 48}},
    {"RowWiderThanTheScreen", 7, 47, 64, 1, {7, 47, 64, 48}},
    {"Outside", 70, 5, 5, 5, {}},
};

class PatBltTest : public GdiTest, public ::testing::WithParamInterface<PatCase> {};

TEST_P(PatBltTest, BlackensTheNormalisedRectangleOnScreen)
{
    const PatCase& c = GetParam();
    // True is expected of the empty and off-screen cases as well: drawing nothing is not a
    // failure.
    EXPECT_TRUE(PatBlt(dc, c.x, c.y, c.width, c.height, BLACKNESS));
    PixelSet expected;
    for (int y = c.blackened.top; y < c.blackened.bottom; ++y)
        for (int x = c.blackened.left; x < c.blackened.right; ++x)
            expected.insert({x, y});
    // Comparing the whole set of black pixels catches strays outside the rectangle as well as gaps
    // in it.
    EXPECT_EQ(PixelsOf(pixels(), kBlack), expected);
    if (c.blackened.empty())
        EXPECT_TRUE(screen.damaged.empty());
    else
        EXPECT_EQ(screen.damaged, std::vector<gdi::Rect>{c.blackened});
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Rectangles, PatBltTest, ::testing::ValuesIn(kPatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, PatBltRasterOperations)
{
    const gdi::Pixel orange = gdi::MakePixel(255, 128, 0);
    pixels().setPixel(3, 3, orange);

    // Each channel turns to 255 minus itself, so (255, 128, 0) becomes (0, 127, 255) and white
    // becomes black. A second inversion brings the first colours back.
    EXPECT_TRUE(PatBlt(dc, 2, 2, 3, 3, DSTINVERT));
    EXPECT_EQ(pixels().pixel(3, 3), gdi::MakePixel(0, 127, 255));
    EXPECT_EQ(pixels().pixel(2, 2), kBlack);
    EXPECT_TRUE(PatBlt(dc, 2, 2, 3, 3, DSTINVERT));
    EXPECT_EQ(pixels().pixel(3, 3), orange);

    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    HGDIOBJ old = SelectObject(dc, green);
    EXPECT_TRUE(PatBlt(dc, 10, 10, 2, 2, PATCOPY));
    EXPECT_EQ(PixelsOf(pixels(), gdi::MakePixel(0, 200, 0)), (PixelSet{{10, 10}, {11, 10}, {10, 11}, {11, 11}}));

    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // With the null brush PATCOPY succeeds but leaves the pixels as they were.
    EXPECT_TRUE(PatBlt(dc, 20, 20, 2, 2, PATCOPY));
    EXPECT_EQ(pixels().pixel(20, 20), kWhite);

    // One white pixel on black is the witness for the refused calls below: had the BLACKNESS call
    // on a null DC drawn, the pixel would be gone.
    EXPECT_TRUE(PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS));
    EXPECT_TRUE(PatBlt(dc, 30, 30, 1, 1, WHITENESS));
    EXPECT_EQ(PixelsOf(pixels(), kWhite), (PixelSet{{30, 30}}));

    // PatBlt has no source to copy.
    EXPECT_FALSE(PatBlt(dc, 0, 0, kWidth, kHeight, SRCCOPY));
    EXPECT_FALSE(PatBlt(0, 0, 0, kWidth, kHeight, BLACKNESS));
    EXPECT_EQ(PixelsOf(pixels(), kWhite).size(), 1u);

    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(green));
}

// A source bitmap whose every pixel differs from white and from each other.
class BitBltTest : public GdiTest {
protected:
    static constexpr int kSource = 8;

    // The base comes first, since the memory DC is made from its dc. The pattern is written
    // straight into the bitmap, so it doesn't depend on the drawing calls under test.
    void SetUp() override
    {
        GdiTest::SetUp();
        memory = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, kSource, kSource);
        old = SelectObject(memory, bitmap);
        for (int y = 0; y < kSource; ++y)
            for (int x = 0; x < kSource; ++x)
                BitmapPixels(bitmap).setPixel(x, y, Pattern(x, y));
    }

    // Undoes SetUp in reverse. The bitmap has to leave the DC before it can be deleted, and the
    // base goes last.
    void TearDown() override
    {
        SelectObject(memory, old);
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_TRUE(DeleteDC(memory));
        GdiTest::TearDown();
    }

    // Coordinates below 8 give channels of at most 112, so nothing overflows a byte and a pixel's
    // colour tells its place.
    static gdi::Pixel Pattern(int x, int y) { return gdi::MakePixel(16 * x, 16 * y, 77); }

    HDC memory = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
};

struct CopyCase {
    const char* name;
    int x, y, width, height, sourceX, sourceY;
    gdi::Rect changed;  // the screen pixels that receive source pixels
};

// The case as the test's name shows it.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

// A pixel changes only if it has a source pixel and lies on the screen. SourceOverTopLeft lacks 3
// columns and 2 rows of source, so its copy begins at (13, 12) instead of (10, 10).
const CopyCase kCopyCases[] = {
    {"Whole", 10, 10, 8, 8, 0, 0, {10, 10, 18, 18}},
    {"SourceOverTopLeft", 10, 10, 8, 8, -3, -2, {13, 12, 18, 18}},
    {"SourceOverBottomRight", 0, 0, 8, 8, 4, 5, {0, 0, 4, 3}},
    {"SourceLargerThanBitmap", 20, 20, 20, 20, -1, -1, {21, 21, 29, 29}},
    {"DestinationOverBottomRight", 60, 44, 8, 8, 0, 0, {60, 44, 64, 48}},
    {"DestinationOverTopLeft", -5, -6, 8, 8, 0, 0, {0, 0, 3, 2}},
    // Source and destination count back alike: columns 11 to 18 from 1 to 8, of which 8 is off the bitmap.
    {"NegativeSize", 18, 18, -8, -8, 8, 8, {11, 11, 18, 18}},
    {"NegativeSizeWhole", 17, 17, -8, -8, 7, 7, {10, 10, 18, 18}},
    {"ZeroSize", 10, 10, 0, 8, 0, 0, {}},
    {"SourceOutside", 10, 10, 8, 8, 9, 0, {}},
};

class BitBltCopyTest : public BitBltTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(BitBltCopyTest, CopiesOnlyWhatLiesOnBothSurfaces)
{
    const CopyCase& c = GetParam();
    EXPECT_TRUE(BitBlt(dc, c.x, c.y, c.width, c.height, memory, c.sourceX, c.sourceY, SRCCOPY));
    // Screen (x, y) takes source (x - dx, y - dy), the shift of the copy.
    const int dx = c.x - c.sourceX;
    const int dy = c.y - c.sourceY;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const gdi::Pixel expected = c.changed.contains(x, y) ? Pattern(x - dx, y - dy) : kWhite;
            // ASSERT stops at the first wrong pixel, where a misplaced copy could otherwise print
            // thousands of messages.
            ASSERT_EQ(pixels().pixel(x, y), expected) << x << "," << y;
        }
    if (c.changed.empty())
        EXPECT_TRUE(screen.damaged.empty());
    else
        EXPECT_EQ(screen.damaged, std::vector<gdi::Rect>{c.changed});
}

INSTANTIATE_TEST_SUITE_P(Copies, BitBltCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitBltTest, ScreenToMemoryAndBack)
{
    PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
    // Memory (1, 1) takes screen (3, 3), the last black pixel, and (2, 2) takes (4, 4), just past
    // the block.
    EXPECT_TRUE(BitBlt(memory, 0, 0, kSource, kSource, dc, 2, 2, SRCCOPY));
    EXPECT_EQ(BitmapPixels(bitmap).pixel(1, 1), kBlack);
    EXPECT_EQ(BitmapPixels(bitmap).pixel(2, 2), kWhite);
    EXPECT_EQ(screen.damaged.size(), 1u);  // the PatBlt only: memory is not the screen
}

TEST_F(BitBltTest, RopsWithoutSourceIgnoreIt)
{
    // A null source DC is accepted here because the operation reads no source; the same call with
    // SRCCOPY fails below.
    EXPECT_TRUE(BitBlt(dc, 1, 1, 2, 2, 0, 0, 0, BLACKNESS));
    EXPECT_TRUE(BitBlt(memory, 0, 0, 1, 1, memory, 5, 5, WHITENESS));
    // DSTINVERT through BitBlt: every bit of the colour turns, the source unread.
    EXPECT_TRUE(BitBlt(memory, 2, 3, 1, 1, 0, 0, 0, DSTINVERT));
    EXPECT_EQ(BitmapPixels(bitmap).pixel(2, 3), Pattern(2, 3) ^ 0xFFFFFFu);
    EXPECT_EQ(BitmapPixels(bitmap).pixel(3, 3), Pattern(3, 3));
    EXPECT_EQ(PixelsOf(pixels(), kBlack), (PixelSet{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(BitmapPixels(bitmap).pixel(0, 0), kWhite);
    EXPECT_FALSE(BitBlt(dc, 1, 1, 2, 2, 0, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 1, 1, 2, 2, memory, 0, 0, 0x00EE0086));  // SRCPAINT is not supported
}

// Copies within one surface read every source pixel before it is overwritten.
struct Shift {
    int dx, dy;
};

// The case as the test's name shows it.
void PrintTo(const Shift& c, std::ostream* os) { *os << "dx" << c.dx << "_dy" << c.dy; }

class OverlapTest : public GdiTest, public ::testing::WithParamInterface<Shift> {};

TEST_P(OverlapTest, SameDCCopyHandlesOverlap)
{
    const auto [dx, dy] = GetParam();
    // Channels reach 63 * 4 = 252 and 47 * 5 = 235, so no two pixels match and one read after
    // being overwritten is noticed.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels().setPixel(x, y, gdi::MakePixel(x * 4, y * 5, 1));
    const gdi::Surface before = pixels();
    // A clip with a hole: the copy is made piece by piece.
    gdi::Region clip(pixels().bounds());
    // The hole lies inside the destination for each shift tested. It stops writing, not reading:
    // with shift (2, 1), pixel (30, 20) still takes its colour from (28, 19) in the hole.
    clip.subtract(gdi::Rect{24, 18, 30, 22});
    HDC window = gdi::OpenScreenDC(0, 0, clip);
    const gdi::Rect area{10, 8, 40, 30};
    EXPECT_TRUE(BitBlt(window, area.left + dx, area.top + dy, area.width(), area.height(), window, area.left,
                       area.top, SRCCOPY));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool copied = area.translated(dx, dy).contains(x, y) && clip.contains(x, y);
            ASSERT_EQ(pixels().pixel(x, y), copied ? before.pixel(x - dx, y - dy) : before.pixel(x, y))
                << x << "," << y;
        }
    EXPECT_TRUE(gdi::CloseScreenDC(window));
}

// The shifts go both ways along each axis, as the safe order of copying depends on direction:
// moving right, a row must be read from its right end or buffered.
INSTANTIATE_TEST_SUITE_P(Shifts, OverlapTest,
                         ::testing::Values(Shift{2, 1}, Shift{-2, -1}, Shift{3, -2}, Shift{-3, 2}, Shift{0, 5},
                                           Shift{-4, 0}, Shift{0, 0}));

TEST_F(BitBltTest, MemoryToItselfOverlapping)
{
    // Copied from left to right without care, column 0 would spread across the whole row.
    EXPECT_TRUE(BitBlt(memory, 1, 0, kSource - 1, kSource, memory, 0, 0, SRCCOPY));
    for (int y = 0; y < kSource; ++y) {
        EXPECT_EQ(BitmapPixels(bitmap).pixel(0, y), Pattern(0, y));
        for (int x = 1; x < kSource; ++x)
            EXPECT_EQ(BitmapPixels(bitmap).pixel(x, y), Pattern(x - 1, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace gdi_test
