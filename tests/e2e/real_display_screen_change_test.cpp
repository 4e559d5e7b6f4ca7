// The locked saver when the screen changes under it (RandR, on an X server
// of the test's own): the window covers the whole new screen at once, black
// beyond the saver's picture, and both grabs stay held wherever the pointer
// goes, so that no other client's grab or shortcut takes a key.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "config_session.h"
#include "display/x11_desktop_grab.h"
#include "support/program.h"
#include "support/wait.h"
#include "support/x_intruder.h"
#include "support/x_private_server.h"
#include "support/x_server.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace {

// The server's largest screen; the saver starts on a smaller one.
constexpr int kLargestWidth = 1920;
constexpr int kLargestHeight = 1080;
constexpr int kStartWidth = 1024;
constexpr int kStartHeight = 768;

struct ScreenChange {
    const char* name;
    const char* before;  // xrandr's arguments for the screen the saver starts on; empty for 1024 x 768
    const char* xrandr;  // the arguments that change the screen
    int width;           // the screen afterwards
    int height;
};

void PrintTo(const ScreenChange& change, std::ostream* out) { *out << change.name; }

constexpr const char* kSecondMonitor = "--fb 1824x768 --setmonitor second 800/211x600/158+1024+0 none";

const ScreenChange kChanges[] = {
    {"Grows", "", "--output screen --mode 1920x1080 --fb 1920x1080", 1920, 1080},
    {"GainsAMonitor", "", kSecondMonitor, 1824, 768},
    {"LosesAMonitor", kSecondMonitor, "--delmonitor second --fb 1024x768", 1024, 768},
};

bool Xrandr(const std::string& arguments) { return std::system(("xrandr " + arguments).c_str()) == 0; }

// The root window's size, as the server has it now.
std::pair<int, int> RootSize(Display* x)
{
    ::Window root = 0;
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(x, DefaultRootWindow(x), &root, &left, &top, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Pixels beyond the saver's picture (of the screen it started on) that are
// not black: the desktop, uncovered.
long UncoveredPixels(const gdi::Surface& screen, std::pair<int, int> picture)
{
    long uncovered = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((x >= picture.first || y >= picture.second) && screen.pixel(x, y) != 0)
                ++uncovered;
    return uncovered;
}

class ScreenChangeUnderTheLock : public ::testing::TestWithParam<ScreenChange> {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<PrivateXServer>(kLargestWidth, kLargestHeight);
        if (!server_->failure().empty())
            GTEST_SKIP() << server_->failure();
        x_.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(x_) << "cannot connect to " << server_->display();
        // Xvfb's one output knows only the largest size: it is given the smaller one first.
        ASSERT_TRUE(Xrandr("--newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync"));
        ASSERT_TRUE(Xrandr("--addmode screen 1024x768"));
        ASSERT_TRUE(Xrandr("--output screen --mode 1024x768 --fb 1024x768"));
        ASSERT_EQ(RootSize(x_.get()), std::make_pair(kStartWidth, kStartHeight)) << "xrandr did not shrink the screen";
        // The desktop tiles the root: where the saver does not cover the grown screen, it shows.
        ShowOnRoot(x_.get(), DesktopPicture(kStartWidth, kStartHeight));
        pointer(kStartWidth / 2, kStartHeight / 2);
        shortcut_ = XKeysymToKeycode(x_.get(), XK_F5);
        XGrabKey(x_.get(), shortcut_, AnyModifier, DefaultRootWindow(x_.get()), True, GrabModeAsync, GrabModeAsync);
        XSync(x_.get(), False);
        program_.onRealDisplay();
    }

    void pointer(int x, int y)
    {
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, x, y);
        XSync(x_.get(), False);
    }

    // Whether this client's passive grab of F5 fires when F5 is pressed.
    // xdotool syncs with the server as it closes: once it has ended, the
    // grab's key events, if any, wait behind this client's sync.
    bool shortcutFires()
    {
        EXPECT_EQ(std::system("xdotool key F5"), 0);
        XSync(x_.get(), False);
        XEvent event;
        bool fired = false;
        while (XCheckMaskEvent(x_.get(), KeyPressMask | KeyReleaseMask, &event))
            fired = true;
        return fired;
    }

    std::unique_ptr<PrivateXServer> server_;
    XConnection x_;
    KeyCode shortcut_ = 0;
    Program program_;
};

TEST_P(ScreenChangeUnderTheLock, TheWindowCoversTheNewScreenAndTheGrabsHold)
{
    const ScreenChange& change = GetParam();
    if (*change.before) {
        ASSERT_TRUE(Xrandr(change.before));
    }
    const std::pair<int, int> picture = RootSize(x_.get());
    ASSERT_TRUE(shortcutFires()) << "the shortcut does not fire even without the saver";
    program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\nSound=0\nMax_Bullets=10\n[ScreenSaver]\nPassword=" +
                 StoredForm("secret") + "\n");
    int pid = program_.start("/s", "");
    std::optional<::Window> saver = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(saver.has_value()) << "the saver's window did not show";
    ASSERT_TRUE(GrabbedElsewhere(x_.get())) << "the saver did not take the keyboard and the pointer";

    ASSERT_TRUE(Xrandr(change.xrandr));
    ASSERT_EQ(RootSize(x_.get()), std::make_pair(change.width, change.height)) << "xrandr did not change the screen";
    // Without waiting for anything of its own (a hole, a key): the window
    // takes the new screen's size, and every pixel beyond the saver's
    // picture turns black.
    auto windowSize = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x_.get(), *saver, &attributes);
        return std::make_pair(attributes.width, attributes.height);
    };
    const std::pair<int, int> size = WaitFor(windowSize, [&](std::pair<int, int> now) {
        return now == std::make_pair(change.width, change.height);
    });
    EXPECT_EQ(size, std::make_pair(change.width, change.height)) << "the window did not take the new screen's size";
    const gdi::Rect whole{0, 0, change.width, change.height};
    std::string error;
    long uncovered = WaitFor(
        [&] {
            std::optional<gdi::Surface> screen = display::GrabX11Desktop(whole, error);
            return screen ? UncoveredPixels(*screen, picture) : -1;
        },
        [](long left) { return left <= 0; });
    ASSERT_GE(uncovered, 0) << error;
    EXPECT_EQ(uncovered, 0) << "the desktop shows beyond the saver's picture";

    // Wherever the pointer is, in the old part of the screen or the new, no other grab is granted.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{change.width - 5, change.height - 5},
                        std::pair{kStartWidth + 20, 20}}) {
        pointer(x, y);
        EXPECT_TRUE(BothGrabsHeldElsewhere(x_.get())) << "a grab was granted with the pointer at " << x << "," << y;
        EXPECT_FALSE(shortcutFires()) << "the shortcut fired with the pointer at " << x << "," << y;
    }
    XUngrabKey(x_.get(), shortcut_, AnyModifier, DefaultRootWindow(x_.get()));
    XSync(x_.get(), False);
    // The first F5 asked for the password; only the password ends it.
    ASSERT_EQ(std::system("xdotool type --delay 30 secret && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Changes, ScreenChangeUnderTheLock, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ScreenChange>& info) { return std::string(info.param.name); });

}  // namespace

#endif
