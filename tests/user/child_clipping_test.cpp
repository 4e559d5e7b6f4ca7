// A child window draws only where it and every window it sits in show: a
// child that reaches past its parent, or a grandchild past both, leaves the
// screen outside them as it was, whether it paints its background, its
// border, or draws through its own DC.
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

struct Box {
    int x, y, width, height;  // relative to the parent's client area (the screen's for the top window)
};

struct ClipCase {
    const char* name;
    Box parent;
    Box child;
    Box grandchild;  // inside the child's client area; none when its width is 0
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

void RegisterClasses()
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "ClipParent";
    RegisterClass(&windowClass);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "ClipChild";
    RegisterClass(&windowClass);
}

bool Inside(int x, int y, const gdi::Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class ChildClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ChildClipping, DrawsOnlyInsideItsParents)
{
    const ClipCase& c = GetParam();
    HeadlessSession session{SessionOptions{.trace = false}};
    RegisterClasses();
    session.pump();
    const gdi::Surface before = session.screen();

    HWND parent = CreateWindow("ClipParent", "", WS_POPUP | WS_VISIBLE, c.parent.x, c.parent.y, c.parent.width,
                               c.parent.height, 0, 0, 0, nullptr);
    HWND child = CreateWindow("ClipChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, c.child.x, c.child.y,
                              c.child.width, c.child.height, parent, 0, 0, nullptr);
    HWND drawn = child;
    gdi::Rect shown{c.parent.x, c.parent.y, c.parent.x + c.parent.width, c.parent.y + c.parent.height};
    gdi::Rect childRect{shown.left + c.child.x, shown.top + c.child.y, shown.left + c.child.x + c.child.width,
                        shown.top + c.child.y + c.child.height};
    gdi::Rect black = childRect.intersected(shown);
    // A grandchild shows only inside the child's rectangle, which is black already.
    if (c.grandchild.width > 0)
        drawn = CreateWindow("ClipChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, c.grandchild.x, c.grandchild.y,
                             c.grandchild.width, c.grandchild.height, child, 0, 0, nullptr);
    session.pump();
    // Drawing through the window's own DC, far past every edge.
    HDC dc = GetDC(drawn);
    PatBlt(dc, -1000, -1000, 3000, 3000, BLACKNESS);
    ReleaseDC(drawn, dc);
    session.pump();

    const gdi::Surface& after = session.screen();
    int outside = 0, inside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (!Inside(x, y, shown))
                outside += after.pixel(x, y) != before.pixel(x, y);
            else
                inside += after.pixel(x, y) != (Inside(x, y, black) ? gdi::MakePixel(0, 0, 0)
                                                                       : gdi::MakePixel(255, 255, 255));
        }
    EXPECT_EQ(outside, 0) << "pixels changed outside the parent";
    EXPECT_EQ(inside, 0) << "pixels inside the parent that are not the parent's or the child's";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildClipping,
    ::testing::Values(ClipCase{"PastTheRightAndBottom", {100, 100, 120, 80}, {60, 40, 200, 200}, {}},
                      ClipCase{"PastTheLeftAndTop", {100, 100, 120, 80}, {-50, -30, 100, 70}, {}},
                      ClipCase{"PastEverySide", {200, 150, 60, 40}, {-20, -20, 100, 80}, {}},
                      ClipCase{"WhollyOutside", {100, 100, 120, 80}, {130, 10, 50, 50}, {}},
                      // The child reaches past the parent's right; its own child past
                      // the child's bottom into the parent, and past the parent's.
                      ClipCase{"GrandchildPastTheChildAndTheParent", {100, 100, 200, 120}, {10, 50, 250, 40},
                               {10, 20, 80, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
