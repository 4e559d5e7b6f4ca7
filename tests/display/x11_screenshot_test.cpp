// xscreensaver's picture of the desktop, read from the window it hands to a
// hack, on the test X server: of the window's size, or of the whole screen of
// which the window's part is taken; nothing when the window carries none.
#if defined(POCKMARK_HAVE_X11)

#include <gtest/gtest.h>

#include "display/x11_screenshot.h"
#include "support/x_server.h"

#include <X11/Xatom.h>

namespace display_test {
namespace {

// The colour depends on the position, so a picture that is shifted or taken from the wrong place
// compares unequal. With seed 11, the pixel at (30, 20) is red 41, green 60 and blue 30 ^ 20 ^ 11
// = 1.
gdi::Surface Pattern(int width, int height, int seed)
{
    gdi::Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, gdi::MakePixel((x + seed) % 256, (y * 3) % 256, (x ^ y ^ seed) % 256));
    return picture;
}

// Copies the area to a surface whose origin is the area's top left corner. The area must lie
// within the picture, since nothing is clipped here.
gdi::Surface Part(const gdi::Surface& picture, const gdi::Rect& area)
{
    gdi::Surface part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            part.setPixel(x, y, picture.pixel(area.left + x, area.top + y));
    return part;
}

// What the window carries when the screenshot is asked for. The first two values put a pixmap on
// it and must give a picture; the other two must give the same error.
enum class Property { WindowSized, ScreenSized, Absent, NotAPixmap };

struct ScreenshotCase {
    const char* name;
    Property property;
};

// The case as the test's name shows it.
void PrintTo(const ScreenshotCase& c, std::ostream* os) { *os << c.name; }

class XscreensaverScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(XscreensaverScreenshotTest, IsTheDesktopUnderTheWindow)
{
    std::string whyNot;
    std::optional<TestServer> server = OpenTestServer(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot;
    Display* x = server->x.get();
    Visual* visual = DefaultVisual(x, DefaultScreen(x));
    // PixmapOf and the comparison deal in 8-bit red, green and blue, so a screen with other masks
    // skips the test instead of failing it.
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        GTEST_SKIP() << "the test server's screen is not 24-bit RGB";
    const int screenWidth = DisplayWidth(x, DefaultScreen(x));
    const int screenHeight = DisplayHeight(x, DefaultScreen(x));
    // The window is away from the screen's corner, so taking the part at (0, 0) of a screen-sized
    // picture would show up as a difference.
    const gdi::Rect area{30, 20, 230, 170};
    ::Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), area.left, area.top, area.width(),
                                          area.height(), 0, 0, 0);
    XMapWindow(x, window);

    gdi::Surface expected;
    // Stays None in the cases without a picture, and so decides below which result is expected and
    // whether there is a pixmap to free.
    Pixmap pixmap = None;
    Atom atom = XInternAtom(x, "_SCREENSAVER_SCREENSHOT", False);
    switch (GetParam().property) {
    case Property::WindowSized:
        expected = Pattern(area.width(), area.height(), 7);
        pixmap = PixmapOf(x, expected);
        break;
    case Property::ScreenSized: {
        gdi::Surface screen = Pattern(screenWidth, screenHeight, 11);
        pixmap = PixmapOf(x, screen);
        // For pictures of the whole screen, the result must be the part under the window, not the
        // full picture.
        expected = Part(screen, area);
        break;
    }
    case Property::NotAPixmap: {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int
        // would be too short here. The Pixmap below is an unsigned long and fits as it is.
        long number = 42;
        XChangeProperty(x, window, atom, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&number),
                        1);
        break;
    }
    case Property::Absent:
        break;
    }
    if (pixmap)
        XChangeProperty(x, window, atom, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap),
                        1);
    // The function under test gets the window's id but not this connection, so the server must
    // have carried out the buffered requests before the call.
    XSync(x, False);

    std::string error;
    std::optional<gdi::Surface> screenshot = display::XscreensaverScreenshot(window, error);
    if (pixmap) {
        // Stops the test here when there is no picture, as the next line dereferences it.
        ASSERT_TRUE(screenshot) << error;
        EXPECT_TRUE(*screenshot == expected);
    } else {
        EXPECT_FALSE(screenshot);
        EXPECT_EQ(error, "xscreensaver left no picture of the desktop on its window");
    }
    XDestroyWindow(x, window);
    if (pixmap)
        XFreePixmap(x, pixmap);
    XSync(x, False);
}

INSTANTIATE_TEST_SUITE_P(Properties, XscreensaverScreenshotTest,
                         ::testing::Values(ScreenshotCase{"OfTheWindow", Property::WindowSized},
                                           ScreenshotCase{"OfTheWholeScreen", Property::ScreenSized},
                                           ScreenshotCase{"Absent", Property::Absent},
                                           ScreenshotCase{"NotAPixmap", Property::NotAPixmap}),
                         [](const ::testing::TestParamInfo<ScreenshotCase>& info) { return info.param.name; });

}  // namespace
}  // namespace display_test

#endif
