/*
 * Draws the same figures by different routes through the GDI calls and compares the resulting
 * pixels. DrawingTest runs a figure from kDrawings through the fixture's display DC to get a
 * reference picture, then again through a screen DC with its own origin or clip region. Both runs
 * share the fixture's surface and damage list, so Reference wipes both in between. The other tests
 * check reported damage, colour byte order, clipping at the screen's edge, a new DC's defaults,
 * and DCs opened without a screen.
 */
#include "gdi_fixture.h"

#include "gdi/colour.h"

namespace gdi_test {
namespace {

// A figure drawn through a DC, its logical coordinates moved by (dx, dy).
struct Drawing {
    const char* name;
    void (*draw)(HDC dc, int dx, int dy);
};

// The case as the test's name shows it.
void PrintTo(const Drawing& c, std::ostream* os) { *os << c.name; }

void DrawEllipse(HDC dc, int dx, int dy)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Ellipse(dc, 14 + dx, 6 + dy, 50 + dx, 40 + dy);
    SelectObject(dc, old);
}

void DrawRectangle(HDC dc, int dx, int dy)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    Rectangle(dc, 3 + dx, 4 + dy, 45 + dx, 33 + dy);
    SelectObject(dc, old);
}

// The last point, (-5, -5), stays above the surface under the offsets the tests use (at most 3
// down), so the final segment has to be cut at the edge.
void DrawCrack(HDC dc, int dx, int dy)
{
    POINT points[] = {{30, 20}, {62, 44}, {2, 30}, {40, 1}, {31, 47}, {-5, -5}};
    for (POINT& p : points)
        p = POINT{static_cast<std::int16_t>(p.x + dx), static_cast<std::int16_t>(p.y + dy)};
    Polyline(dc, points, 6);
}

void DrawLines(HDC dc, int dx, int dy)
{
    MoveTo(dc, 1 + dx, 40 + dy);
    LineTo(dc, 60 + dx, 2 + dy);
    LineTo(dc, 22 + dx, 45 + dy);
}

void DrawPatterns(HDC dc, int dx, int dy)
{
    PatBlt(dc, 5 + dx, 5 + dy, 50, 30, BLACKNESS);
    // The result depends on what is already there: with no offset on white paper, rows 10 to 34 of
    // the overlap turn white again and rows 35 to 44 turn black. A pixel inverted twice would
    // therefore show up in the comparison.
    PatBlt(dc, 15 + dx, 10 + dy, 40, 35, DSTINVERT);
}

void DrawDots(HDC dc, int dx, int dy)
{
    // x * 4 reaches 240 and y * 5 reaches 225, so both fit in a colour byte and each dot has its
    // own colour.
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 64; x += 5)
            SetPixel(dc, x + dx, y + dy, RGB(x * 4, y * 5, 9));
}

void DrawCopy(HDC dc, int dx, int dy)
{
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 30, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The rest of the 30 by 20 bitmap is not painted, so comparing two runs relies on new bitmaps
    // starting out alike.
    PatBlt(memory, 5, 5, 10, 10, WHITENESS);
    BitBlt(dc, 20 + dx, 15 + dy, 30, 20, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before it is deleted; while selected it is still in use.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

const Drawing kDrawings[] = {
    {"Ellipse", DrawEllipse}, {"Rectangle", DrawRectangle}, {"Polyline", DrawCrack}, {"LineTo", DrawLines},
    {"PatBlt", DrawPatterns}, {"SetPixel", DrawDots},       {"BitBlt", DrawCopy},
};

class DrawingTest : public GdiTest, public ::testing::WithParamInterface<Drawing> {
protected:
    // The screen after drawing through the display DC, moved by (dx, dy).
    gdi::Surface Reference(int dx, int dy)
    {
        GetParam().draw(dc, dx, dy);
        // A copy with its own pixels, taken before the wipe below, which would otherwise erase the
        // reference too.
        gdi::Surface reference = pixels();
        pixels().fill(pixels().bounds(), kWhite);
        screen.damaged.clear();
        return reference;
    }
};

TEST_P(DrawingTest, OriginMovesTheDrawing)
{
    for (const auto& [originX, originY] : {std::pair{7, 3}, std::pair{-9, -4}, std::pair{0, 0}}) {
        const gdi::Surface reference = Reference(originX, originY);
        // With origin (7, 3), the ellipse given as 14, 6, 50, 40 has to land at 21, 9, 57, 43,
        // where Reference drew it by adding the offset itself.
        HDC window = gdi::OpenScreenDC(originX, originY, gdi::Region(pixels().bounds()));
        GetParam().draw(window, 0, 0);
        EXPECT_TRUE(gdi::CloseScreenDC(window));
        EXPECT_TRUE(pixels() == reference) << "origin " << originX << "," << originY;
        // The next round's Reference draws before it wipes, so it needs white paper here.
        pixels().fill(pixels().bounds(), kWhite);
    }
}

TEST_P(DrawingTest, ClipRegionWithHolesKeepsThemUntouched)
{
    const gdi::Surface reference = Reference(0, 0);
    gdi::Region clip(gdi::Rect{2, 1, 62, 46});
    clip.subtract(gdi::Rect{10, 8, 30, 20});
    clip.subtract(gdi::Rect{40, 25, 48, 40});
    HDC window = gdi::OpenScreenDC(0, 0, clip);
    GetParam().draw(window, 0, 0);

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixels().pixel(x, y), clip.contains(x, y) ? reference.pixel(x, y) : kWhite) << x << "," << y;
    // (15, 10) lies in the first hole, x 10 to 29 and y 8 to 19, so reading and writing are both
    // refused there.
    EXPECT_EQ(GetPixel(window, 15, 10), gdi::CLR_INVALID);
    EXPECT_EQ(SetPixel(window, 15, 10, RGB(1, 2, 3)), gdi::CLR_INVALID);
    EXPECT_EQ(pixels().pixel(15, 10), kWhite);
    // Damage is held to the clip's bounding box, not its exact shape, so a reported rectangle may
    // span a hole.
    for (const gdi::Rect& damage : screen.damaged)
        EXPECT_EQ(damage.intersected(clip.boundingBox()), damage);
    EXPECT_TRUE(gdi::CloseScreenDC(window));
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingTest, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

// One rectangle for each operation, but a line's in pieces that keep to it,
// so that its box does not take in the pixels around it.
TEST_F(GdiTest, EachScreenOperationReportsTheAreaItChanged)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const POINT crack[] = {{5, 5}, {20, 5}, {20, 30}};
    Ellipse(dc, 40, 30, 52, 42);
    // Segments leave out their end point: the row covers x 5 to 19, the column starts at (20, 5)
    // and stops at y 29.
    Polyline(dc, crack, 3);
    PatBlt(dc, 0, 47, 64, 1, BLACKNESS);
    SetPixel(dc, 63, 0, RGB(0, 0, 0));
    // The crack's two segments are a row and a column: one piece each.
    const std::vector<gdi::Rect> expected = {
        {40, 30, 52, 42}, {5, 5, 20, 6}, {20, 5, 21, 30}, {0, 47, 64, 48}, {63, 0, 64, 1}};
    EXPECT_EQ(screen.damaged, expected);
    SelectObject(dc, old);
}

TEST_F(GdiTest, PixelColoursAreColorRefOnTheWayInAndOut)
{
    EXPECT_EQ(SetPixel(dc, 3, 4, RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
    // A COLORREF keeps red in its low byte, a surface pixel in its third: RGB(0x12, 0x34, 0x56) is
    // 0x00563412 as the former and 0x00123456 as the latter.
    EXPECT_EQ(pixels().pixel(3, 4), 0x00123456u);
    pixels().setPixel(5, 6, 0x00ABCDEF);
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(GetPixel(dc, 5, 6), 0x00EFCDABu);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{kWidth, 0}, std::pair{0, kHeight}})
        EXPECT_EQ(GetPixel(dc, x, y), gdi::CLR_INVALID) << x << "," << y;
    EXPECT_EQ(GetPixel(0, 1, 1), gdi::CLR_INVALID);
}

TEST_F(GdiTest, ScreenDCClipStaysOnTheScreen)
{
    HDC window = gdi::OpenScreenDC(50, 40, gdi::Region(gdi::Rect{40, 30, 200, 200}));
    // The origin (50, 40) does not shift the clip, which is in screen coordinates and is cut to
    // the screen's size.
    EXPECT_EQ(gdi::LookupDC(window)->clip().boundingBox(), (gdi::Rect{40, 30, kWidth, kHeight}));
    EXPECT_TRUE(PatBlt(window, -100, -100, 1000, 1000, BLACKNESS));
    EXPECT_EQ(screen.damaged, (std::vector<gdi::Rect>{gdi::Rect{40, 30, kWidth, kHeight}}));
    EXPECT_TRUE(gdi::CloseScreenDC(window));
}

TEST_F(GdiTest, DefaultsOfANewDC)
{
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->pen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(context->brush(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(context->textColour, RGB(0, 0, 0));
    EXPECT_EQ(context->backgroundColour, RGB(255, 255, 255));
    EXPECT_EQ(context->font(), 0);
    // Ellipse with the defaults: a black ring filled white.
    PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS);
    Ellipse(dc, 0, 0, 12, 12);
    EXPECT_EQ(pixels().pixel(6, 6), kWhite);
    EXPECT_EQ(pixels().pixel(6, 0), kBlack);
}

TEST(GdiWithoutScreen, ScreenDCsNeedAScreen)
{
    gdi::Startup();
    EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(gdi::OpenScreenDC(0, 0, gdi::Region(gdi::Rect{0, 0, 10, 10})), 0);
    // Needs neither a screen nor a selected bitmap: pixel (0, 0) of a fresh memory DC can be drawn
    // and read back.
    HDC memory = CreateCompatibleDC(0);
    ASSERT_NE(memory, 0);
    EXPECT_TRUE(PatBlt(memory, 0, 0, 1, 1, WHITENESS));
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteDC(memory));
    gdi::Shutdown();
}

}  // namespace
}  // namespace gdi_test
