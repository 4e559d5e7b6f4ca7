#include "gdi_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace gdi_test {
namespace {

// The rows of the saver's 12 x 12 hole: columns l + a to l + b on row t + i.
constexpr std::pair<int, int> kHoleRows[12] = {{4, 7}, {2, 9}, {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                               {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9}, {4, 7}};

// Both column bounds are inclusive. HoleAt(20, 10) starts with row 0, {4, 7}, which gives (24, 10)
// to (27, 10); the twelve rows add up to 112 pixels.
PixelSet HoleAt(int left, int top)
{
    PixelSet pixels;
    for (int row = 0; row < 12; ++row)
        for (int column = kHoleRows[row].first; column <= kHoleRows[row].second; ++column)
            pixels.insert({left + column, top + row});
    return pixels;
}

class EllipseTest : public GdiTest {
protected:
    // The base SetUp goes first because it provides dc. With the black brush and the initial black
    // pen, outline and inside come out in one colour, so a test can compare the whole disc at
    // once.
    void SetUp() override
    {
        GdiTest::SetUp();
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
    }
};

TEST_F(EllipseTest, TwelveByTwelveBoxGivesTheHoleRows)
{
    EXPECT_TRUE(Ellipse(dc, 20, 10, 32, 22));
    const PixelSet black = PixelsOf(pixels(), kBlack);
    EXPECT_EQ(black, HoleAt(20, 10));
    EXPECT_EQ(black.size(), 112u);
    ASSERT_EQ(screen.damaged.size(), 1u);
    // One call reports one rectangle, equal to the box and not larger.
    EXPECT_EQ(screen.damaged[0], (gdi::Rect{20, 10, 32, 22}));
}

struct Box {
    int left, top, right, bottom;
};

// The case as the test's name shows it.
void PrintTo(const Box& c, std::ostream* os) { *os << c.left << "_" << c.top << "_" << c.right << "_" << c.bottom; }

class InvertedBoxTest : public EllipseTest, public ::testing::WithParamInterface<Box> {};

TEST_P(InvertedBoxTest, DrawsLikeTheOrderedBox)
{
    const Box box = GetParam();
    EXPECT_TRUE(Ellipse(dc, box.left, box.top, box.right, box.bottom));
    EXPECT_EQ(PixelsOf(pixels(), kBlack), HoleAt(20, 10));
}

// Left and right swapped, then top and bottom, then both; each orders to 20, 10, 32, 22.
INSTANTIATE_TEST_SUITE_P(Corners, InvertedBoxTest,
                         ::testing::Values(Box{32, 10, 20, 22}, Box{20, 22, 32, 10}, Box{32, 22, 20, 10}));

class TooSmallBoxTest : public EllipseTest, public ::testing::WithParamInterface<Box> {};

TEST_P(TooSmallBoxTest, DrawsNothing)
{
    const Box box = GetParam();
    EXPECT_TRUE(Ellipse(dc, box.left, box.top, box.right, box.bottom));
    EXPECT_TRUE(PixelsOf(pixels(), kBlack).empty());
    EXPECT_TRUE(screen.damaged.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, TooSmallBoxTest,
                         ::testing::Values(Box{20, 10, 21, 11}, Box{20, 10, 20, 22}, Box{20, 10, 20, 10},
                                           Box{21, 11, 20, 10}, Box{20, 10, 32, 10}));

// Small and thin boxes, where the NT engine's ellipse is not the disc of the
// pixels whose centres lie inside: thinner at the diagonals, not always
// reaching the box's top and bottom, and a bar or line when the box is one
// or two pixels across.
struct Picture {
    const char* name;
    std::vector<std::string> rows;  // '#' where the shape is, from its box's top-left
    BOOL (*draw)(HDC, int, int, int, int) = Ellipse;
    bool pen = true;  // false: NULL_PEN, the brush alone
};

void PrintTo(const Picture& c, std::ostream* os) { *os << c.name; }

class EllipsePictureTest : public EllipseTest, public ::testing::WithParamInterface<Picture> {};

TEST_P(EllipsePictureTest, DrawsThePicture)
{
    const Picture& c = GetParam();
    const int width = static_cast<int>(c.rows[0].size());
    const int height = static_cast<int>(c.rows.size());
    // Given both ways round, the box draws the same.
    for (const Box& box : {Box{20, 10, 20 + width, 10 + height}, Box{20 + width, 10 + height, 20, 10}}) {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        SelectObject(dc, GetStockObject(c.pen ? BLACK_PEN : NULL_PEN));
        EXPECT_TRUE(c.draw(dc, box.left, box.top, box.right, box.bottom));
        PixelSet expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    expected.insert({20 + x, 10 + y});
        EXPECT_EQ(PixelsOf(pixels(), kBlack), expected) << box.left << "," << box.top;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EllipsePictureTest,
    ::testing::Values(Picture{"Plus3x3", {".#.", "###", ".#."}}, Picture{"Line10x1", {"##########"}},
                      Picture{"Line1x4", {"#", "#", "#", "#"}}, Picture{"Bar2x4", {"##", "##", "##", "##"}},
                      Picture{"Flat5x2", {"#####", "#####"}},
                      Picture{"Thin3x8", {"...", ".#.", "###", "###", "###", "###", ".#.", "..."}},
                      Picture{"Oval7x5", {"..###..", "#######", "#######", "#######", "..###.."}},
                      Picture{"Disc9x9",
                              {"...###...", ".#######.", ".#######.", "#########", "#########", "#########",
                               ".#######.", ".#######.", "...###..."}},
                      // A rectangle leaves out its box's right and bottom edges too.
                      Picture{"Rectangle4x3", {"####", "####", "####"}, Rectangle},
                      Picture{"Rectangle1x3", {"#", "#", "#"}, Rectangle},
                      Picture{"Rectangle1x1", {"."}, Rectangle},
                      // Without a pen the box loses its right and bottom edges, as
                      // does an ellipse's when it is one or two pixels across.
                      Picture{"RectangleWithoutPen4x3", {"###.", "###.", "...."}, Rectangle, false},
                      Picture{"EllipseWithoutPen2x3", {"#.", "#.", ".."}, Ellipse, false},
                      Picture{"EllipseWithoutPen2x2", {"#.", ".."}, Ellipse, false},
                      Picture{"EllipseWithoutPen5x2", {"####.", "....."}, Ellipse, false},
                      Picture{"EllipseWithoutPen3x3", {".#.", "###", ".#."}, Ellipse, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EllipseTest, PenOutlinesAndBrushFills)
{
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, red);
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    EXPECT_TRUE(Ellipse(dc, 20, 10, 32, 22));

    // Outline: every pixel of the disc with a neighbour above, below, left or
    // right outside it. Rows 0 to 5 (6 to 11 mirror them):
    const std::vector<std::vector<int>> outlineColumns = {
        {4, 5, 6, 7}, {2, 3, 8, 9}, {1, 10}, {1, 10}, {0, 11}, {0, 11}};
    PixelSet outline;
    for (int row = 0; row < 6; ++row)
        for (int column : outlineColumns[row]) {
            outline.insert({20 + column, 10 + row});
            // Row r mirrors to 11 - r, so row 0 also supplies row 11. The six listed rows hold 16
            // pixels, hence 32 in all, which leaves 112 - 32 = 80 for the fill.
            outline.insert({20 + column, 10 + 11 - row});
        }
    PixelSet fill;
    for (const auto& pixel : HoleAt(20, 10))
        if (!outline.count(pixel))
            fill.insert(pixel);

    EXPECT_EQ(PixelsOf(pixels(), gdi::MakePixel(255, 0, 0)), outline);
    EXPECT_EQ(PixelsOf(pixels(), gdi::MakePixel(0, 0, 255)), fill);
    EXPECT_EQ(outline.size(), 32u);
    EXPECT_EQ(fill.size(), 80u);

    // The old pen and brush go back first, because a selected object cannot be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(EllipseTest, NullBrushLeavesTheInsideAlone)
{
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(Ellipse(dc, 20, 10, 32, 22));
    EXPECT_EQ(PixelsOf(pixels(), kBlack).size(), 32u);
    // Column 6 of row 6, well inside the disc, keeps the white of the screen.
    EXPECT_EQ(pixels().pixel(26, 16), kWhite);
}

TEST_F(EllipseTest, NullPenLetsTheBrushCoverTheWholeDisc)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Ellipse(dc, 20, 10, 32, 22));
    // The border pixels that a pen would take must be filled by the brush, so the disc does not
    // shrink.
    EXPECT_EQ(PixelsOf(pixels(), kBlack), HoleAt(20, 10));
}

TEST_F(EllipseTest, BoxAcrossTheCornerKeepsItsOnScreenPixels)
{
    EXPECT_TRUE(Ellipse(dc, -6, -5, 6, 7));
    PixelSet expected;
    // The box starts at -6, -5, so columns 6 to 11 and rows 5 to 11 of the disc remain. The damage
    // is clipped in the same way, to 0, 0, 6, 7.
    for (const auto& [x, y] : HoleAt(-6, -5))
        if (x >= 0 && y >= 0)
            expected.insert({x, y});
    EXPECT_EQ(PixelsOf(pixels(), kBlack), expected);
    ASSERT_EQ(screen.damaged.size(), 1u);
    EXPECT_EQ(screen.damaged[0], (gdi::Rect{0, 0, 6, 7}));
}

// Other sizes: no fixed table, but the shape must be a proper ellipse.
struct Size {
    int width, height;
};

// The case as the test's name shows it.
void PrintTo(const Size& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class EllipseShapeTest : public EllipseTest, public ::testing::WithParamInterface<Size> {};

TEST_P(EllipseShapeTest, IsASymmetricConvexDiscTouchingItsBox)
{
    const auto [width, height] = GetParam();
    HDC memory = CreateCompatibleDC(dc);
    // The extra 4 leaves a margin of two pixels on each side, where drawing outside the box would
    // show.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width + 4, height + 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A new bitmap is black, so white pen and brush make every drawn pixel stand out.
    SelectObject(memory, GetStockObject(WHITE_PEN));
    SelectObject(memory, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(Ellipse(memory, 2, 2, 2 + width, 2 + height));
    const gdi::Surface& surface = BitmapPixels(bitmap);

    // Takes coordinates relative to the box; the 2 skips the margin.
    auto in = [&](int x, int y) { return surface.pixel(2 + x, 2 + y) == kWhite; };
    const PixelSet all = PixelsOf(surface, kWhite);
    int previousWidth = 0;
    for (int y = 0; y < height; ++y) {
        // Start values for an empty row: first stays above last, and the ASSERT_LE below catches
        // it.
        int first = width, last = -1;
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(in(x, y), in(width - 1 - x, y)) << x << "," << y;
            EXPECT_EQ(in(x, y), in(x, height - 1 - y)) << x << "," << y;
            if (in(x, y)) {
                first = std::min(first, x);
                last = x;
            }
        }
        ASSERT_LE(first, last) << "row " << y << " is empty";
        for (int x = first; x <= last; ++x)
            EXPECT_TRUE(in(x, y)) << "row " << y << " has a gap at " << x;
        // Rows widen toward the middle.
        if (y <= (height - 1) / 2) {
            EXPECT_GE(last - first + 1, previousWidth) << "row " << y;
            previousWidth = last - first + 1;
        }
    }
    // It reaches every side of its box (the others by symmetry), and no further.
    EXPECT_TRUE(in(0, (height - 1) / 2));
    EXPECT_TRUE(in((width - 1) / 2, 0));
    for (const auto& [x, y] : all) {
        EXPECT_GE(x, 2);
        EXPECT_GE(y, 2);
        EXPECT_LT(x, 2 + width);
        EXPECT_LT(y, 2 + height);
    }
    // Its area is that of the true ellipse, give or take a pixel per row and column.
    const double area = std::acos(-1.0) / 4 * width * height;
    EXPECT_NEAR(static_cast<double>(all.size()), area, width + height);

    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EllipseShapeTest,
                         ::testing::Values(Size{2, 2}, Size{3, 3}, Size{2, 9}, Size{5, 7}, Size{12, 12},
                                           Size{13, 9}, Size{40, 2}, Size{40, 3}, Size{64, 4}, Size{7, 30}, Size{101, 64},
                                           Size{300, 200}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(EllipseTest, RectangleOutlinesItsBorderAndFillsTheRest)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // Orders to 2, 3, 7, 6, a box of 5 x 3 pixels: 12 on the border and 3 inside. The last column
    // is 6 and the last row 5.
    EXPECT_TRUE(Rectangle(dc, 7, 6, 2, 3));  // corners in either order
    const PixelSet outline = {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {2, 4},
                              {6, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}};
    EXPECT_EQ(PixelsOf(pixels(), kBlack), outline);
    EXPECT_EQ(PixelsOf(pixels(), gdi::MakePixel(128, 128, 128)), (PixelSet{{3, 4}, {4, 4}, {5, 4}}));
    EXPECT_EQ(screen.damaged, std::vector<gdi::Rect>{(gdi::Rect{2, 3, 7, 6})});

    // A box of no area draws nothing.
    screen.damaged.clear();
    EXPECT_TRUE(Rectangle(dc, 10, 10, 10, 20));
    EXPECT_TRUE(screen.damaged.empty());
    SelectObject(dc, old);
}

}  // namespace
}  // namespace gdi_test
