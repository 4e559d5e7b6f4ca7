// Configuration on a real desktop (the test server of
// scripts/xvfb-run-tests.sh, with openbox as its window manager): each dialog
// is an ordinary window of its own, about its own size, that the window
// manager moves and stacks while other programs go on beside it; its pixels
// are the ones the platform draws, and on a dense screen each of them is a
// square block.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "config_session.h"
#include "display/x11_desktop_grab.h"
#include "support/program.h"
#include "support/x_intruder.h"
#include "support/wait.h"
#include "support/x_server.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

using namespace std::chrono_literals;

// A program started beside the one under test, ended with it.
class Beside {
public:
    explicit Beside(std::vector<std::string> argv)
    {
        pid_ = fork();
        if (pid_ == 0) {
            // Its chatter (openbox's missing menu, xclock's fonts) is not the test's.
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::vector<char*> args;
            for (std::string& arg : argv)
                args.push_back(arg.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Beside()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

private:
    pid_t pid_ = -1;
};

bool OnPath(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

// The mapped window with that title, anywhere under the root (a window
// manager puts the program's windows inside frames of its own).
std::optional<::Window> WindowNamed(Display* x, ::Window under, const std::string& title)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<::Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(x, children[i], &name) && name && title == name)
            found = children[i];
        if (name)
            XFree(name);
        if (!found)
            found = WindowNamed(x, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<::Window> WindowNamed(Display* x, const std::string& title)
{
    return WindowNamed(x, DefaultRootWindow(x), title);
}

// Where the window stands on the screen.
gdi::Rect PlaceOf(Display* x, ::Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    int left = 0;
    int top = 0;
    ::Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return gdi::Rect{left, top, left + attributes.width, top + attributes.height};
}

// The child of the root that holds the window: the window itself, or its window manager's frame.
::Window TopOf(Display* x, ::Window window)
{
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(x, window, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

// Whether a is stacked above b.
bool StackedAbove(Display* x, ::Window a, ::Window b)
{
    ::Window topA = TopOf(x, a);
    ::Window topB = TopOf(x, b);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    int indexA = -1;
    int indexB = -1;
    for (unsigned int i = 0; i < count; ++i) {
        indexA = children[i] == topA ? static_cast<int>(i) : indexA;
        indexB = children[i] == topB ? static_cast<int>(i) : indexB;
    }
    if (children)
        XFree(children);
    return indexA > indexB && indexB >= 0;
}

// Whether another client could grab the pointer now (the grab is let go at once).
bool PointerFree(Display* x)
{
    bool free = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                             None, CurrentTime) == GrabSuccess;
    if (free)
        XUngrabPointer(x, CurrentTime);
    XSync(x, False);
    return free;
}

// Whether the keyboard focus is in the window.
bool Focused(Display* x, ::Window window)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus == window;
}

gdi::Surface Grab(const gdi::Rect& area)
{
    std::string error;
    std::optional<gdi::Surface> picture = display::GrabX11Desktop(area, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture ? std::move(*picture) : gdi::Surface(1, 1);
}

// The part of picture inside area.
gdi::Surface Crop(const gdi::Surface& picture, const gdi::Rect& area)
{
    gdi::Surface part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            part.row(y)[x] = picture.pixel(area.left + x, area.top + y);
    return part;
}

// The first pixel where the two differ, as text; empty when they are the same.
std::string Difference(const gdi::Surface& a, const gdi::Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// What area of the screen shows once it is expected (the window there is
// drawn whole), or what it shows at the wait's deadline.
gdi::Surface Showing(const gdi::Rect& area, const gdi::Surface& expected)
{
    return WaitFor([&] { return Grab(area); }, [&](const gdi::Surface& now) { return now == expected; });
}

// Each pixel of picture as a 2 x 2 block.
gdi::Surface Doubled(const gdi::Surface& picture)
{
    gdi::Surface doubled(2 * picture.width(), 2 * picture.height());
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            doubled.row(y)[x] = picture.pixel(x / 2, y / 2);
    return doubled;
}

// A control's centre in its dialog's window, from the dialog template's units
// in the dialog font (6 x 13 base units): the frame is 4 pixels, the caption 19.
std::pair<int, int> ItemCentre(int x, int y, int width, int height)
{
    return {4 + (2 * x + width) * 6 / 8, 4 + 19 + (2 * y + height) * 13 / 16};
}

class RealDesktop : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        desktop_ = DesktopPicture(width_, height_);
        ShowOnRoot(x_.get(), desktop_);
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ - 5, height_ - 5);
        XSync(x_.get(), False);
        program_.onRealDisplay();
        // Windows come and go while the tests look through them: a window gone meanwhile is no fault.
        previousHandler_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void TearDown() override
    {
        windowManager_.reset();
        if (x_)
            XSetErrorHandler(previousHandler_);
    }

    // Starts openbox and waits until it manages the screen.
    void startWindowManager()
    {
        if (!OnPath("openbox"))
            GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it)";
        Atom check = XInternAtom(x_.get(), "_NET_SUPPORTING_WM_CHECK", False);
        // A window manager that ran before leaves its mark behind.
        XDeleteProperty(x_.get(), DefaultRootWindow(x_.get()), check);
        XSync(x_.get(), False);
        windowManager_ = std::make_unique<Beside>(std::vector<std::string>{"openbox"});
        ASSERT_TRUE(WaitUntil([&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(x_.get(), DefaultRootWindow(x_.get()), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &left, &data);
            if (data)
                XFree(data);
            return items == 1;
        })) << "openbox did not start";
        // It names itself before it takes windows in: it is ready once a window of the test's own is shown through it.
        ASSERT_TRUE(WaitUntil([&] {
            ::Window probe = XCreateSimpleWindow(x_.get(), DefaultRootWindow(x_.get()), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(x_.get(), probe);
            bool managed = WaitUntil([&] { return TopOf(x_.get(), probe) != probe; }, 1s);
            XDestroyWindow(x_.get(), probe);
            XSync(x_.get(), False);
            return managed;
        })) << "openbox does not take windows in";
    }

    // The window with that title once it is drawn: its picture is the
    // same twice running and, for a window of the platform's, holds an
    // active caption. 0 at the wait's deadline.
    ::Window awaitWindow(const std::string& title, bool ofThePlatform = true)
    {
        std::optional<::Window> window;
        EXPECT_TRUE(WaitUntil([&] { return (window = WindowNamed(x_.get(), title)).has_value(); }))
            << "no window \"" << title << "\" showed";
        if (!window)
            return 0;
        gdi::Surface before;
        EXPECT_TRUE(WaitUntil([&] {
            gdi::Rect place = PlaceOf(x_.get(), *window);
            gdi::Surface now = Grab(place);
            bool drawn = now == before && (!ofThePlatform || ShowsActiveCaption(now, Crop(desktop_, place)));
            before = std::move(now);
            return drawn;
        })) << "the window \"" << title << "\" was not drawn";
        return *window;
    }

    void keys(const std::string& names)
    {
        ASSERT_EQ(std::system(("xdotool key --delay 120 " + names).c_str()), 0);
    }

    // A click at (x, y) in the window.
    void click(::Window window, std::pair<int, int> at)
    {
        gdi::Rect place = PlaceOf(x_.get(), window);
        std::string command = "xdotool mousemove " + std::to_string(place.left + at.first) + " " +
                              std::to_string(place.top + at.second) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    gdi::Surface desktop_;
    Program program_;
    std::unique_ptr<Beside> windowManager_;
    int (*previousHandler_)(Display*, XErrorEvent*) = nullptr;
};

TEST_F(RealDesktop, TheDialogIsAWindowOfItsOwnBesideOtherProgramsAndMoves)
{
    startWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    Beside clock({"xclock", "-geometry", "160x160+" + std::to_string(width_ - 200) + "+20", "-update", "1"});
    ::Window xclock = awaitWindow("xclock", false);
    ASSERT_NE(xclock, 0u);

    // What the platform draws, headless on a screen of the same size.
    Program headless;
    ProgramRun drawn = headless.screen(width_, height_).run("/c", "100 shot dialog\n200 key Escape\n");
    ASSERT_EQ(drawn.exitCode, 1) << drawn.errors;

    int pid = program_.start("/c", "");
    ::Window dialog = awaitWindow("Configure Pockmarks");
    ASSERT_NE(dialog, 0u);
    gdi::Rect place = PlaceOf(x_.get(), dialog);
    EXPECT_LT(place.width(), width_ / 3) << "a window of the dialog's size, not the screen's";
    EXPECT_LT(place.height(), height_ / 2);
    const gdi::Surface expected = Crop(*drawn.shot("dialog"), place);
    EXPECT_EQ(Difference(Showing(place, expected), expected), "")
        << "the window does not hold the dialog as the platform draws it";

    // The clock beside it goes on.
    gdi::Rect clockPlace = PlaceOf(x_.get(), xclock);
    gdi::Surface before = Grab(clockPlace);
    EXPECT_TRUE(WaitUntil([&] { return !Difference(before, Grab(clockPlace)).empty(); }))
        << "the clock beside the dialog stopped";

    // Moved by another client through the window manager, it answers clicks where it now is.
    ASSERT_EQ(std::system(("xdotool windowmove " + std::to_string(dialog) + " 300 200").c_str()), 0);
    ASSERT_TRUE(WaitUntil([&] { return PlaceOf(x_.get(), dialog).left == 300; })) << "the window did not move";
    // A drag on its caption moves it too, and the clicks after it count. The
    // window manager takes the drag over some time after the press: the
    // pointer goes on moving until the window follows it.
    ASSERT_EQ(std::system("xdotool mousemove 400 210 mousedown 1 mousemove 430 230"), 0);
    int step = 0;
    ASSERT_TRUE(WaitUntil([&] {
        EXPECT_EQ(std::system(("xdotool mousemove " + std::to_string(460 + step % 2) + " 250").c_str()), 0);
        ++step;
        return PlaceOf(x_.get(), dialog).left > 300;
    })) << "the drag did not move it";
    ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    // The clicks go to the dialog once the window manager has let the pointer go.
    ASSERT_TRUE(WaitUntil([&] { return PointerFree(x_.get()); })) << "the window manager kept the pointer";
    click(dialog, ItemCentre(15, 73, 25, 10));   // "On"
    click(dialog, ItemCentre(30, 104, 58, 10));  // "Enable Sound"
    click(dialog, ItemCentre(9, 125, 40, 14));   // OK
    ASSERT_EQ(program_.wait(pid, 10000), std::optional<int>(1)) << "OK did not end the dialog";
    std::string ini = program_.readFile("windows/control.ini");
    EXPECT_NE(ini.find("PWProtected=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Sound=1"), std::string::npos) << ini;
}

TEST_F(RealDesktop, EachDialogIsAWindowAboveTheOneBeforeAndTheFocusComesBack)
{
    startWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\n");
    int pid = program_.start("/c", "");
    ::Window configure = awaitWindow("Configure Pockmarks");
    ASSERT_NE(configure, 0u);
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), configure); })) << "the dialog has no keyboard focus";

    keys("Tab Tab Tab space");  // "Set Password..."
    ::Window change = awaitWindow("Change Password");
    ASSERT_NE(change, 0u);
    EXPECT_TRUE(StackedAbove(x_.get(), change, configure));
    // The window manager is told whose dialog it is.
    ::Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(x_.get(), change, &owner) && owner == configure)
        << "the change-password dialog is not named the configuration dialog's own";
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), change); }));

    // A click on the disabled configuration dialog, below its dialog, brings
    // that dialog forward, with the focus.
    ASSERT_LT(PlaceOf(x_.get(), change).bottom, PlaceOf(x_.get(), configure).top + 250);
    click(configure, {20, 250});
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), change) && StackedAbove(x_.get(), change, configure); }))
        << "the change-password dialog did not stay in front";

    keys("alt+h");
    ::Window help = awaitWindow("Help - control.hlp");
    ASSERT_NE(help, 0u);
    EXPECT_TRUE(StackedAbove(x_.get(), help, change));
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), help); }));
    // The window manager's close ends the help window; the focus is back in the dialog.
    SendDeleteWindow(x_.get(), help);
    XSync(x_.get(), False);
    EXPECT_TRUE(WaitUntil([&] { return !WindowNamed(x_.get(), "Help - control.hlp"); }));
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), change); }));

    // Into New Password, the new password twice and Return; then the focus is
    // on "Set Password..." again.
    keys("alt+n p q Tab p q Return");
    EXPECT_TRUE(WaitUntil([&] { return !WindowNamed(x_.get(), "Change Password"); }));
    EXPECT_TRUE(WaitUntil([&] { return Focused(x_.get(), configure); }));
    keys("Escape");
    ASSERT_EQ(program_.wait(pid, 10000), std::optional<int>(1)) << "the configuration dialog did not end";
    std::string ini = program_.readFile("windows/control.ini");
    EXPECT_NE(ini.find("Password=" + StoredForm("pq") + "\n"), std::string::npos) << ini;
}

TEST_F(RealDesktop, MoveOnTheSystemMenuMovesTheDialogWithTheArrowKeys)
{
    startWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    int pid = program_.start("/c", "");
    ::Window dialog = awaitWindow("Configure Pockmarks");
    ASSERT_NE(dialog, 0u);
    gdi::Rect before = PlaceOf(x_.get(), dialog);
    click(dialog, {11, 11});  // the system-menu box
    keys("m Right Right Down Return");
    EXPECT_TRUE(WaitUntil([&] {
        gdi::Rect now = PlaceOf(x_.get(), dialog);
        return now.left > before.left && now.top > before.top;
    })) << "the dialog did not move";
    keys("Escape");
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(1)) << "the moved dialog did not take its keys";
}

// Xft.dpi set as a desktop's settings do it, on the root's resources, for as long as it lives.
class XftDpi {
public:
    XftDpi(Display* x, const std::string& dpi) : x_(x), property_(XInternAtom(x, "RESOURCE_MANAGER", False))
    {
        std::string resources = "Xft.dpi:\t" + dpi + "\n";
        XChangeProperty(x_, DefaultRootWindow(x_), property_, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
        XSync(x_, False);
    }
    ~XftDpi()
    {
        XDeleteProperty(x_, DefaultRootWindow(x_), property_);
        XSync(x_, False);
    }
    XftDpi(const XftDpi&) = delete;
    XftDpi& operator=(const XftDpi&) = delete;

private:
    Display* x_;
    Atom property_;
};

TEST_F(RealDesktop, AtTwiceTheDensityEveryPixelIsATwoByTwoBlock)
{
    // What the platform draws, headless on a screen of the same size.
    Program headless;
    ProgramRun drawn = headless.screen(width_, height_).run("/c", "100 shot dialog\n200 key Escape\n");
    ASSERT_EQ(drawn.exitCode, 1) << drawn.errors;
    // The dialog's window once it shows what is expected of it where it stands, or as it is at the deadline.
    auto shown = [&](std::optional<std::string> dpi, const std::function<gdi::Surface(const gdi::Rect&)>& expected) {
        std::unique_ptr<XftDpi> setting = dpi ? std::make_unique<XftDpi>(x_.get(), *dpi) : nullptr;
        int pid = program_.start("/c", "");
        ::Window dialog = awaitWindow("Configure Pockmarks");
        gdi::Rect place = PlaceOf(x_.get(), dialog);
        gdi::Surface picture = dialog ? Showing(place, expected(place)) : gdi::Surface(1, 1);
        keys("Escape");
        EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(1));
        return picture;
    };
    gdi::Surface plain = shown(std::nullopt, [&](const gdi::Rect& place) { return Crop(*drawn.shot("dialog"), place); });
    gdi::Surface dense = shown("192", [&](const gdi::Rect&) { return Doubled(plain); });
    ASSERT_EQ(dense.width(), 2 * plain.width());
    ASSERT_EQ(dense.height(), 2 * plain.height());
    gdi::Surface halved(plain.width(), plain.height());
    std::string unevenBlock;
    for (int y = 0; y < dense.height(); ++y)
        for (int x = 0; x < dense.width(); ++x) {
            if (dense.pixel(x, y) != dense.pixel(x & ~1, y & ~1) && unevenBlock.empty())
                unevenBlock = std::to_string(x) + "," + std::to_string(y);
            halved.row(y / 2)[x / 2] = dense.pixel(x, y);
        }
    EXPECT_EQ(unevenBlock, "") << "a block of the scaled dialog is not one colour";
    EXPECT_EQ(Difference(halved, plain), "") << "the scaled dialog, halved, is not the plain one";
}

}  // namespace

#endif
