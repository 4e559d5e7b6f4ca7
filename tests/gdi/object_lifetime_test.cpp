/*
 * Runs GDI calls against the handle table and checks when an object dies, when a deletion is
 * refused and what a refused call leaves behind. The parameterised LifetimeTest runs a creation
 * and deletion sequence between two snapshots of the live counts, so a leak shows as a difference
 * even where the sequence's own checks pass. The other tests look at single rules: stock objects,
 * selected objects, wrong handles, bad bitmap sizes and driver names. They share the fixture's
 * screen DC, dc, so an object selected into it has to come out again before it can be deleted.
 */
#include "gdi_fixture.h"

#include "gdi/colour.h"

#include <array>

namespace gdi_test {
namespace {

using kernel::ObjectKind;

// A leak is noticed just for the kinds listed here; LiveCounts sizes its result from this list.
constexpr std::array kCounted = {ObjectKind::DeviceContext, ObjectKind::Bitmap, ObjectKind::Brush, ObjectKind::Pen};

// Entry i belongs to kCounted[i]. Being a std::array, two snapshots compare with a single ==, and
// a failure prints the counts.
std::array<std::size_t, kCounted.size()> LiveCounts()
{
    std::array<std::size_t, kCounted.size()> counts{};
    for (std::size_t i = 0; i < kCounted.size(); ++i)
        counts[i] = kernel::Handles().live(kCounted[i]);
    return counts;
}

// A sequence of creations, selections and deletions that frees all it makes.
struct Sequence {
    const char* name;
    // display is the fixture's DC and outlives the run, so what a sequence selects into it must be
    // swapped back out before being freed.
    void (*run)(HDC display);
};

// The case as the test's name shows it.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

void MemoryDCWithBitmap(HDC display)
{
    HDC memory = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 16, 9);
    // SelectObject returns what was selected before. Keeping it is the way to get the bitmap out
    // again: a bitmap that is still selected cannot be deleted.
    HGDIOBJ defaultBitmap = SelectObject(memory, bitmap);
    EXPECT_NE(defaultBitmap, 0);
    EXPECT_EQ(SelectObject(memory, defaultBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
}

void DeleteDCLeavesItsBitmap(HDC display)
{
    HDC memory = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 4, 4);
    SelectObject(memory, bitmap);
    // Counted while both the DC's default bitmap and the new bitmap are alive, so the drop by one
    // below can be told from a drop by two.
    const std::size_t bitmaps = kernel::Handles().live(ObjectKind::Bitmap);
    EXPECT_TRUE(DeleteDC(memory));
    // The DC's own default bitmap went with it; the selected one is still there and free.
    EXPECT_EQ(kernel::Handles().live(ObjectKind::Bitmap), bitmaps - 1);
    // Handle 0 is accepted as the reference DC here. Selecting the bitmap into this second DC
    // proves that it was released, since a bitmap held by one DC is refused by another.
    HDC other = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(other, bitmap), 0);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
}

void BitmapMovesBetweenDCs(HDC display)
{
    HDC first = CreateCompatibleDC(display);
    HDC second = CreateCompatibleDC(first);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 3, 3);
    HGDIOBJ firstDefault = SelectObject(first, bitmap);
    EXPECT_EQ(SelectObject(second, bitmap), 0);  // still in the first
    // Putting the default bitmap back is what releases bitmap for the second DC.
    EXPECT_EQ(SelectObject(first, firstDefault), bitmap);
    HGDIOBJ secondDefault = SelectObject(second, bitmap);
    EXPECT_NE(secondDefault, 0);
    EXPECT_EQ(SelectObject(first, secondDefault), 0);  // a default bitmap stays with its DC
    EXPECT_TRUE(DeleteDC(first));
    // The second DC still holds bitmap, so its own default bitmap is selected nowhere. The live
    // counts come out even only if DeleteDC frees that default too. bitmap itself can be deleted
    // only after this call.
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(bitmap));
}

void BrushAndPenSelectedThenFreed(HDC display)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    HGDIOBJ oldBrush = SelectObject(display, brush);
    HGDIOBJ oldPen = SelectObject(display, pen);
    // Both are refused while selected. The refusal must leave them alive, because the same handles
    // come back from SelectObject below and are then deleted successfully.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(display, oldBrush), brush);
    EXPECT_EQ(SelectObject(display, oldPen), pen);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

void BrushInADeletedMemoryDC(HDC display)
{
    HDC memory = CreateCompatibleDC(display);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // The brush is never swapped out. DeleteDC has to end the selection itself, or the
    // DeleteObject below would be refused.
    SelectObject(memory, brush);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(brush));
}

void ScreenDCsOpenedAndClosed(HDC display)
{
    HDC window = gdi::OpenScreenDC(3, 4, gdi::Region(gdi::Rect{0, 0, 20, 20}));
    // Made from the window DC but independent of it: it is still deleted successfully after the
    // window DC has closed.
    HDC memory = CreateCompatibleDC(window);
    EXPECT_FALSE(DeleteDC(window));        // window DCs go back through CloseScreenDC
    EXPECT_FALSE(gdi::CloseScreenDC(memory));
    EXPECT_FALSE(gdi::CloseScreenDC(display));
    EXPECT_TRUE(gdi::CloseScreenDC(window));
    // A second close finds a dead handle and must fail, just as the second DeleteDC does below.
    EXPECT_FALSE(gdi::CloseScreenDC(window));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
}

// The names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
const Sequence kSequences[] = {
    {"MemoryDCWithBitmap", MemoryDCWithBitmap},
    {"DeleteDCLeavesItsBitmap", DeleteDCLeavesItsBitmap},
    {"BitmapMovesBetweenDCs", BitmapMovesBetweenDCs},
    {"BrushAndPenSelectedThenFreed", BrushAndPenSelectedThenFreed},
    {"BrushInADeletedMemoryDC", BrushInADeletedMemoryDC},
    {"ScreenDCsOpenedAndClosed", ScreenDCsOpenedAndClosed},
};

class LifetimeTest : public GdiTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(LifetimeTest, LeavesNothingBehind)
{
    // Taken after the fixture's SetUp, so the fixture's own objects are in both snapshots and
    // cancel out.
    const auto before = LiveCounts();
    GetParam().run(dc);
    EXPECT_EQ(LiveCounts(), before);
}

INSTANTIATE_TEST_SUITE_P(Sequences, LifetimeTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, SelectedBitmapCannotBeDeleted)
{
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Refused because memory holds the bitmap; the same call succeeds once old is back, and fails
    // again when the handle is dead.
    EXPECT_FALSE(DeleteObject(bitmap));
    // Still alive and drawn on.
    EXPECT_TRUE(PatBlt(memory, 0, 0, 2, 2, WHITENESS));
    EXPECT_EQ(BitmapPixels(bitmap).pixel(1, 1), kWhite);
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(GdiTest, SelectObjectRefusals)
{
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    // Its region covers the whole screen, so a refusal below is not due to an empty clip.
    HDC window = gdi::OpenScreenDC(0, 0, gdi::Region(pixels().bounds()));
    for (HDC screenDC : {dc, window})
        EXPECT_EQ(SelectObject(screenDC, bitmap), 0);  // a screen DC draws on the screen only
    // No object at all, a live handle of a kind that cannot be selected, and a number that no
    // object has.
    for (HGDIOBJ wrong : {HGDIOBJ(0), HGDIOBJ(window), HGDIOBJ(0x7FFF)})
        EXPECT_EQ(SelectObject(dc, wrong), 0) << wrong;
    EXPECT_EQ(SelectObject(0, GetStockObject(BLACK_BRUSH)), 0);
    // A live handle of the wrong kind in the DC's place.
    EXPECT_EQ(SelectObject(bitmap, GetStockObject(BLACK_BRUSH)), 0);
    // None of the refused calls may have changed the selection: dc still has the white brush it
    // started with.
    EXPECT_EQ(gdi::LookupDC(dc)->brush(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(gdi::CloseScreenDC(window));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiTest, StockObjectsSurviveDeletion)
{
    // The stock indices run without a gap from WHITE_BRUSH, 0, to NULL_PEN, 8. Deleting reports
    // success yet does nothing: the index gives the same handle afterwards and the table still
    // finds it.
    for (int index = WHITE_BRUSH; index <= NULL_PEN; ++index) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, 0) << index;
        EXPECT_TRUE(DeleteObject(stock)) << index;
        EXPECT_EQ(GetStockObject(index), stock);
        EXPECT_NE(kernel::Handles().find(stock), nullptr);
    }
    // -1 and 9 lie just outside the range that is served.
    for (int index : {-1, 9, 13, 100})
        EXPECT_EQ(GetStockObject(index), 0) << index;
    // Selected stock objects may be "deleted" too, and still draw.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // An ordinary brush would be refused here because it is selected; a stock one reports success
    // and stays usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(pixels().pixel(0, 0), kBlack);
}

TEST_F(GdiTest, StockBrushColours)
{
    const std::pair<int, COLORREF> stock[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                                              {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                              {GRAY_BRUSH, RGB(128, 128, 128)},
                                              {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                              {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const auto& [index, colour] : stock) {
        SelectObject(dc, GetStockObject(index));
        // PATCOPY paints the pixel with the selected brush alone, so each round overwrites the
        // colour of the one before.
        PatBlt(dc, 0, 0, 1, 1, PATCOPY);
        EXPECT_EQ(GetPixel(dc, 0, 0), colour) << index;
    }
}

TEST_F(GdiTest, DeleteObjectRefusesWhatIsNotAGdiObject)
{
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_FALSE(DeleteObject(0));
    // A DC is a live handle too, but DeleteObject does not take it. The lookup below checks that
    // the refusal left it alive.
    EXPECT_FALSE(DeleteObject(memory));
    EXPECT_FALSE(DeleteObject(0x7FFF));
    EXPECT_NE(gdi::LookupDC(memory), nullptr);
    EXPECT_TRUE(DeleteDC(memory));
}

struct BitmapSize {
    int width, height;
};

// The case as the test's name shows it.
void PrintTo(const BitmapSize& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class BadBitmapSizeTest : public GdiTest, public ::testing::WithParamInterface<BitmapSize> {};

TEST_P(BadBitmapSizeTest, Fails)
{
    // A failed creation must not leave a half-made bitmap in the table, so the count is compared
    // as well as the result.
    const std::size_t before = kernel::Handles().live(ObjectKind::Bitmap);
    EXPECT_EQ(CreateCompatibleBitmap(dc, GetParam().width, GetParam().height), 0);
    EXPECT_EQ(kernel::Handles().live(ObjectKind::Bitmap), before);
}

// -4 by -4 has the positive product 16, so checking the area alone would let it through. 100000
// squared overflows 32 bits, while 32767 squared is 1073676289 and fits, so that size has to be
// refused by a limit and not by an overflow check.
INSTANTIATE_TEST_SUITE_P(Sizes, BadBitmapSizeTest,
                         ::testing::Values(BitmapSize{0, 5}, BitmapSize{5, 0}, BitmapSize{-1, 5}, BitmapSize{5, -1},
                                           BitmapSize{-4, -4}, BitmapSize{100000, 100000}, BitmapSize{32767, 32767}));

TEST_F(GdiTest, NewBitmapIsBlackAndNeedsADC)
{
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(BitmapPixels(bitmap), gdi::Surface(3, 2, kBlack));
    EXPECT_TRUE(DeleteObject(bitmap));
    // Unlike CreateCompatibleDC, this call needs a real DC and fails on 0.
    EXPECT_EQ(CreateCompatibleBitmap(0, 3, 2), 0);
}

TEST_F(GdiTest, CreateDCKnowsOnlyTheDisplay)
{
    // Case does not matter in the driver name, but the whole name has to match: DISPLAYS is
    // refused below.
    HDC lower = CreateDC("display", nullptr, nullptr, nullptr);
    EXPECT_NE(lower, 0);
    EXPECT_TRUE(DeleteDC(lower));
    for (LPCSTR driver : {"PRINTER", "DISPLAYS", ""})
        EXPECT_EQ(CreateDC(driver, nullptr, nullptr, nullptr), 0) << driver;
    EXPECT_EQ(CreateDC(nullptr, nullptr, nullptr, nullptr), 0);
    // 0 is allowed as the reference DC, but a handle that names nothing is not.
    EXPECT_EQ(CreateCompatibleDC(0x7FFF), 0);
}

}  // namespace
}  // namespace gdi_test
