// The real display against a real X server. These tests draw on the server's
// desktop, so they run only under scripts/xvfb-run-tests.sh (POCKMARK_XVFB),
// one at a time however many test programs share the server.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

#include "display/sdl_backend.h"
#include "display/x11_desktop_grab.h"
#include "display/x11_shm_image.h"

#include "display_fixtures.h"
#include "support/wait.h"
#include "support/x_intruder.h"
#include "support/x_private_server.h"
#include "support/x_server.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::InputEvent;
using Type = InputEvent::Type;

// These tests work through two X clients: the backend under test, which SDL connects, and x_,
// which plays another program and sees the result from outside. The usual course is to put a
// picture on the root, open(), settle(), act, and then read the screen or try the grabs through
// x_. Requests on different connections have no order between them, so the tests call XSync
// wherever the backend must find a change already made.
class RealDisplayTest : public OnTestServer {
protected:
    void SetUp() override
    {
        // x_, width_ and height_ are used further down, so the base has to go first. A skip inside
        // it returns from that function alone, which is why IsSkipped() is asked before going on.
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        // SDL reads these variables when its subsystems start, so they are set before a test calls
        // open(). The final 1 replaces a value that the environment may already hold.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL's software renderer without a GL framebuffer: the GL driver that
        // SDL loads otherwise leaves allocations behind when SDL unloads it,
        // which the leak checker would report against these tests.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        // The tests compare whole pixels of the form 0x00RRGGBB with what the server returns. With
        // other masks the same colours would have other bits, and each comparison would fail for
        // no fault of the display.
        Visual* visual = DefaultVisual(x_.get(), DefaultScreen(x_.get()));
        if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
            GTEST_SKIP() << "the test server's screen is not 24-bit RGB";
        // The pointer starts from a known place, which OwnWarpIsNotReportedButOtherMovesAre
        // expects to find again in initialCursor(). XSync makes sure the server has moved it
        // before the backend's own connection asks.
        XWarpPointer(x_.get(), None, root(), 0, 0, 0, 0, width_ / 2, height_ / 2);
        XSync(x_.get(), False);
    }

    ::Window root() const { return DefaultRootWindow(x_.get()); }

    // Makes picture (of the screen's size) the root window's background.
    void showOnRoot(const gdi::Surface& picture) { ShowOnRoot(x_.get(), picture); }

    // A failed grab is recorded as a test failure and gives an empty surface. Since
    // screenShowing() reads again and again while it waits, a grab that keeps failing is reported
    // once for each try.
    gdi::Surface screenNow()
    {
        std::string error;
        std::optional<gdi::Surface> grabbed = display::GrabX11Desktop(gdi::Rect{0, 0, width_, height_}, error);
        EXPECT_TRUE(grabbed.has_value()) << error;
        return grabbed ? std::move(*grabbed) : gdi::Surface();
    }

    // What read() gives once it is expected, or what it gives at the wait's deadline.
    static gdi::Surface Showing(const gdi::Surface& expected, const std::function<gdi::Surface()>& read)
    {
        return WaitFor(read, [&](const gdi::Surface& shown) { return shown == expected; });
    }
    // The screen once it shows expected, or as it is at the wait's deadline.
    gdi::Surface screenShowing(const gdi::Surface& expected)
    {
        return Showing(expected, [this] { return screenNow(); });
    }

    // Without an argument the backend makes its own window; with one it draws into the window
    // given. onLost holds this, so a backend must not outlive the fixture, and the tests keep
    // theirs in locals. ASSERT macros cannot be used in a function that returns a value, so a
    // failure comes back as null and callers check for it before using the backend.
    std::unique_ptr<display::Backend> open(std::optional<unsigned long> foreignWindow = std::nullopt)
    {
        display::SdlSettings settings;
        settings.pace = 0;
        settings.foreignWindow = foreignWindow;
        settings.onLost = [this] { ++lost_; };
        std::string error;
        std::unique_ptr<display::Backend> backend = display::OpenSdlBackend(std::move(settings), error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // Whether another program could take the keyboard and the pointer now.
    bool othersCanGrab()
    {
        // The server refuses a grab while another client holds one, so trying from x_ shows
        // whether the backend has the input. Whatever the try gained is let go at once, and XSync
        // sees to it that the server has done so before the backend next asks. Ungrabbing what
        // this client does not hold does nothing. If exactly one of the two is held, the answer is
        // false and the test fails as well.
        Display* x = x_.get();
        bool keyboard = XGrabKeyboard(x, root(), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        bool pointer = XGrabPointer(x, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                    CurrentTime) == GrabSuccess;
        XUngrabKeyboard(x, CurrentTime);
        XUngrabPointer(x, CurrentTime);
        XSync(x, False);
        EXPECT_EQ(keyboard, pointer) << "only one of keyboard and pointer is held";
        return keyboard && pointer;
    }

    // Lets the backend take in what the window system has sent.
    static void settle(display::Backend& backend, DWORD ms = 200)
    {
        // One wait() is not enough, because it returns early when it has an event to give. The
        // loop goes on to the deadline and throws those events away, so a test must call this
        // before it sends the input it wants to see, not after.
        DWORD until = backend.now() + ms;
        while (backend.now() < until)
            backend.wait(until);
    }

    // Counts the calls of onLost. GoogleTest makes a new fixture for each test, so it starts from
    // zero every time.
    int lost_ = 0;
};

TEST(DesktopPixelsTest, ClearingTheTopBytesKeepsEachColour)
{
    // Six values fill two rows of three through row(0) alone, which relies on the rows lying one
    // after the other without a gap. The values include top bytes that are full, partly set and
    // already zero: 0xFF123456 has to become 0x00123456, while 0x00ABCDEF has to stay as it is.
    gdi::Surface picture(3, 2);
    const gdi::Pixel read[] = {0xFF123456, 0x00ABCDEF, 0x80000000, 0x01FFFFFF, 0x7F000001, 0x00000000};
    std::copy(std::begin(read), std::end(read), picture.row(0));
    display::ClearTopBytes(picture);
    const gdi::Pixel cleared[] = {0x00123456, 0x00ABCDEF, 0x00000000, 0x00FFFFFF, 0x00000001, 0x00000000};
    EXPECT_TRUE(std::equal(std::begin(cleared), std::end(cleared), picture.row(0)));
}

TEST_F(RealDisplayTest, DesktopGrabGivesTheRootPixelsExactly)
{
    gdi::Surface pattern = VariedSurface(width_, height_);
    showOnRoot(pattern);
    const gdi::Rect areas[] = {
        {0, 0, width_, height_},
        {100, 50, 400, 300},
        {width_ - 30, height_ - 20, width_ + 10, height_ + 15},  // reaching past the screen
        {-8, -4, 20, 10},
        {width_ + 5, 0, width_ + 9, 4},  // wholly beyond it
    };
    // At once, and read on a thread of its own while the program starts.
    const std::function<std::optional<gdi::Surface>(const gdi::Rect&, std::string&)> ways[] = {
        display::GrabX11Desktop,
        [](const gdi::Rect& area, std::string& error) -> std::optional<gdi::Surface> {
            std::optional<display::X11Desktop> desktop = display::X11DesktopReader().take(area, error);
            if (!desktop)
                return std::nullopt;
            // The desktop's picture lies in memory that belongs to desktop, which is gone when
            // this lambda returns, so the pixels are copied out first. The top bytes are then
            // cleared so that the comparison below is of colours alone.
            gdi::Surface picture(desktop->picture);  // a copy that owns its pixels
            display::ClearTopBytes(picture);
            return picture;
        },
    };
    for (const auto& grab : ways) {
        for (const gdi::Rect& area : areas) {
            std::string error;
            std::optional<gdi::Surface> grabbed = grab(area, error);
            ASSERT_TRUE(grabbed.has_value()) << error;
            ASSERT_EQ(grabbed->width(), area.width());
            ASSERT_EQ(grabbed->height(), area.height());
            // Wrong pixels are counted and reported once for each area, since a check on each
            // pixel could print hundreds of thousands of failures.
            int wrong = 0;
            for (int y = 0; y < area.height(); ++y) {
                for (int x = 0; x < area.width(); ++x) {
                    // A grab keeps the size asked for, and what lies off the screen is zero. For
                    // the area from -8,-4 the grabbed pixel 0,0 is off the screen and must be 0,
                    // while the grabbed pixel 8,4 is the screen's 0,0.
                    bool onScreen = pattern.bounds().contains(area.left + x, area.top + y);
                    gdi::Pixel expected = onScreen ? pattern.pixel(area.left + x, area.top + y) : 0;
                    wrong += grabbed->pixel(x, y) != expected;
                }
            }
            EXPECT_EQ(wrong, 0) << "area " << area.left << "," << area.top << " - " << area.right << "," << area.bottom;
        }
    }
}

// A server that cannot share memory with the program (one on another
// machine, say) gives the desktop through the connection instead.
TEST(DesktopReaderTest, WithoutSharedMemoryTheRootComesThroughTheConnection)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 200;  // more than one band of rows, the last one short
    PrivateXServer server(kWidth, kHeight, {"-extension", "MIT-SHM"});
    if (!server.failure().empty())
        GTEST_SKIP() << server.failure();
    // A null name means the display that DISPLAY names, which has to be the private server's by
    // now. The connection is declared after the server, so it is destroyed before it.
    XConnection x(XOpenDisplay(nullptr));
    ASSERT_TRUE(x) << "cannot connect to " << server.display();
    int major = 0;
    int event = 0;
    int error = 0;
    // Proves the premise: if the extension were still there, the reader could take the shared
    // memory path and the test would pass without trying the other one.
    ASSERT_FALSE(XQueryExtension(x.get(), "MIT-SHM", &major, &event, &error)) << "the server still shares memory";
    gdi::Surface pattern = VariedSurface(kWidth, kHeight);
    ShowOnRoot(x.get(), pattern);
    std::string why;
    std::optional<display::X11Desktop> desktop = display::X11DesktopReader().take(pattern.bounds(), why);
    ASSERT_TRUE(desktop.has_value()) << why;
    EXPECT_TRUE(desktop->picture == pattern);
}

TEST_F(RealDisplayTest, ScreenCoversTheDisplayAndStartsAsItsDesktop)
{
    gdi::Surface pattern = VariedSurface(width_, height_);
    // The picture goes up before open(), because the surface is expected to hold the desktop as it
    // was when the backend opened.
    showOnRoot(pattern);
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->surface().width(), width_);
    EXPECT_EQ(backend->surface().height(), height_);
    EXPECT_TRUE(backend->surface() == pattern) << "the screen did not start as the desktop";
    // And the window shows it, covering the whole display.
    EXPECT_TRUE(screenShowing(pattern) == pattern);
}

TEST_F(RealDisplayTest, DamagedAreasReachTheWindow)
{
    // The plain background makes varied pixels that were sent stand out from those that were not.
    showOnRoot(gdi::Surface(width_, height_, gdi::MakePixel(0, 0, 128)));
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    gdi::Surface& screen = backend->surface();
    gdi::Surface varied = VariedSurface(width_, height_);
    // The three cases are an area well inside, one that touches the right and bottom edges, and a
    // strip two rows high across the full width. Right and bottom are exclusive: the first area
    // changes columns 10 to 199 and rows 20 to 119.
    const gdi::Rect damaged[] = {
        {10, 20, 200, 120}, {width_ - 50, height_ - 40, width_, height_}, {0, 300, width_, 302}};
    for (const gdi::Rect& area : damaged) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                screen.setPixel(x, y, varied.pixel(x, y));
        backend->damage(area);
    }
    gdi::Surface expected = screen;
    settle(*backend);
    EXPECT_TRUE(screenShowing(expected) == expected) << "the window does not show the damaged areas exactly";
}

// A crack's runs, side by side along a diagonal: only their pixels go to the
// display, not the boxes round them. Pixels changed beside them but not
// reported stay as the window last showed them.
TEST_F(RealDisplayTest, OnlyTheDamagedPixelsAreSent)
{
    showOnRoot(gdi::Surface(width_, height_, gdi::MakePixel(0, 0, 128)));
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    // Lets the first showing of the whole window go by before the surface is changed. If it were
    // still to come, it could carry out the unreported pixels as well and the test would fail
    // wrongly.
    settle(*backend);
    gdi::Surface& screen = backend->surface();
    gdi::Surface expected = screen;
    const gdi::Surface varied = VariedSurface(width_, height_);
    const gdi::Rect changed{40, 30, 240, 180};
    for (int y = changed.top; y < changed.bottom; ++y)
        for (int x = changed.left; x < changed.right; ++x)
            screen.setPixel(x, y, varied.pixel(x, y));
    // Run 0 covers columns 40 and 41 of row 30, and run 99 covers columns 238 and 239 of row 129.
    // Together that is 200 pixels in a box of 200 by 100, so sending the box instead of the runs
    // would show 19,800 pixels too many. Rows 130 to 179 are changed without any run in them.
    for (int i = 0; i < 100; ++i) {
        const gdi::Rect run{changed.left + 2 * i, changed.top + i, changed.left + 2 * i + 2, changed.top + i + 1};
        for (int x = run.left; x < run.right; ++x)
            expected.setPixel(x, run.top, varied.pixel(x, run.top));
        backend->damage(run);
    }
    settle(*backend);
    EXPECT_TRUE(screenShowing(expected) == expected) << "the window shows other pixels than the damaged ones";
}

// On a 24-bit screen the emulated screen is the window's own framebuffer:
// there is no second copy of it to upload from.
TEST_F(RealDisplayTest, ScreenIsDrawnInTheWindowsFramebuffer)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->surface().borrowed());
    EXPECT_EQ(backend->surface().width(), width_);
    EXPECT_EQ(backend->surface().height(), height_);
}

TEST_F(RealDisplayTest, WaitReturnsAtItsDeadlineWithoutInput)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    settle(*backend);
    // With 0 ms the deadline has come before wait() is entered, and it still has to return empty
    // instead of blocking. The longer waits check that it does not come back early.
    for (DWORD ms : {0u, 1u, 50u, 120u}) {
        DWORD deadline = backend->now() + ms;
        std::optional<InputEvent> event = backend->wait(deadline);
        EXPECT_FALSE(event.has_value()) << ms << " ms";
        EXPECT_GE(backend->now(), deadline) << ms << " ms";
    }
}

// Events made this way go straight into SDL's queue without passing through the X server. Fields
// not set here stay zero.
SDL_Event PushedKey(SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

TEST_F(RealDisplayTest, KeysAndButtonsComeOutOfWait)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    settle(*backend);
    // The key symbol is the lower case k, but the virtual key expected below is the capital 'K',
    // whatever the shift state. The typed character comes from the text event.
    SDL_Event key = PushedKey(SDLK_k, KMOD_LSHIFT);
    SDL_PushEvent(&key);
    // What the key typed comes as text just after it, and joins its press.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "K", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 33;
    press.button.y = 44;
    SDL_PushEvent(&press);

    std::optional<InputEvent> typed = backend->wait(backend->now() + 2000);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->type, Type::KeyDown);
    EXPECT_EQ(typed->vk, 'K');
    EXPECT_EQ(typed->ch, 'K');
    EXPECT_TRUE(typed->shift);
    // Three SDL events went in and three come out, but not one for one: the key and its text make
    // a single KeyDown, and the button press makes two. The pointer was last at the centre of the
    // screen, so a move to 33,44 comes first and the ButtonDown follows.
    std::optional<InputEvent> moved = backend->wait(backend->now() + 2000);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->type, Type::MouseMove);
    EXPECT_EQ(moved->x, 33);
    EXPECT_EQ(moved->y, 44);
    std::optional<InputEvent> pressed = backend->wait(backend->now() + 2000);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->type, Type::ButtonDown);
    EXPECT_EQ(pressed->button, InputEvent::Right);
}

TEST_F(RealDisplayTest, OwnWarpIsNotReportedButOtherMovesAre)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    POINT start = backend->initialCursor();
    EXPECT_EQ(start.x, width_ / 2);
    EXPECT_EQ(start.y, height_ / 2);
    settle(*backend);
    backend->warpCursor(100, 100);
    std::optional<InputEvent> echo = backend->wait(backend->now() + 300);
    // The message reads echo only when the check has failed, which is when echo holds a value. On
    // success the operands are not evaluated, so the empty optional is not touched.
    EXPECT_FALSE(echo.has_value()) << "the warp came back as a move to " << echo->x << ", " << echo->y;
    // Another program (standing in for the user) moves the pointer.
    XWarpPointer(x_.get(), None, root(), 0, 0, 0, 0, 200, 150);
    XSync(x_.get(), False);
    std::optional<InputEvent> moved = backend->wait(backend->now() + 2000);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->type, Type::MouseMove);
    EXPECT_EQ(moved->x, 200);
    EXPECT_EQ(moved->y, 150);
}

TEST_F(RealDisplayTest, QuitIsTheDisplayGoingAway)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    settle(*backend);
    // The input is held when the display goes, so that the check below can show that losing the
    // display also releases it.
    backend->grabInput(true);
    settle(*backend);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // With no deadline, nothing but the loss can end this wait with an empty result. A backend
    // that overlooked the quit would hang here.
    EXPECT_FALSE(backend->wait(std::nullopt).has_value());
    EXPECT_EQ(lost_, 1);
    EXPECT_TRUE(othersCanGrab()) << "the grab outlived the display";
    // Once gone, it stays gone: waits end at their deadline, and it is not reported again.
    DWORD deadline = backend->now() + 30;
    EXPECT_FALSE(backend->wait(deadline).has_value());
    EXPECT_GE(backend->now(), deadline);
    EXPECT_EQ(lost_, 1);
}

TEST_F(RealDisplayTest, WindowManagerCloseIsARequestThatLeavesEverythingAsItWas)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    backend->grabInput(true);
    settle(*backend);
    // The window is looked up from outside by process id, as the close request has to be sent to
    // it through the X server.
    std::optional<::Window> window = WindowOfProcess(x_.get(), getpid());
    ASSERT_TRUE(window.has_value());
    // Twice: the second close is asked for as the first was.
    for (int i = 0; i < 2; ++i) {
        SendDeleteWindow(x_.get(), *window);
        std::optional<InputEvent> asked = backend->wait(backend->now() + 2000);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->type, Type::CloseRequest);
        EXPECT_FALSE(backend->wait(backend->now() + 100).has_value()) << "one close made more than one request";
    }
    // SDL by default follows the close of its only window with an SDL_QUIT, which in the test
    // before this one means that the display is gone. Here the request must not be taken for that:
    // onLost is not called and the input stays held.
    EXPECT_EQ(lost_, 0);
    EXPECT_FALSE(othersCanGrab()) << "the close let go of the input";
}

TEST_F(RealDisplayTest, WindowIsKeptOnlyWhileTheInputIsHeld)
{
    std::unique_ptr<display::Backend> backend = open();
    ASSERT_NE(backend, nullptr);
    backend->grabInput(true);
    settle(*backend);
    std::optional<::Window> window = WindowOfProcess(x_.get(), getpid());
    ASSERT_TRUE(window.has_value());
    // Another client hides it: held, it comes back with both grabs.
    XConnection other(XOpenDisplay(nullptr));
    // X ends a grab when the window it was made on is no longer viewable. Mapping the window again
    // is therefore not enough, and the backend has to take both grabs anew.
    XUnmapWindow(other.get(), *window);
    XSync(other.get(), False);
    settle(*backend);
    EXPECT_EQ(CoverageFault(x_.get(), *window), "");
    EXPECT_TRUE(BothGrabsHeldElsewhere(x_.get()));
    // Released, the program no longer stands in anyone's way.
    backend->grabInput(false);
    XUnmapWindow(other.get(), *window);
    XSync(other.get(), False);
    settle(*backend);
    // An empty string from CoverageFault means that the window covers the screen, as checked
    // above. Here the fault itself is the expected result: after the release the window stays
    // hidden.
    EXPECT_EQ(CoverageFault(x_.get(), *window), "the window is not shown");
    EXPECT_TRUE(othersCanGrab());
}

// The sockets open in this process.
std::vector<int> OpenSockets()
{
    // fstat fails on numbers that are not open, so those are passed over. Descriptors from 1024 up
    // are not looked at.
    std::vector<int> sockets;
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.push_back(fd);
    }
    return sockets;
}

TEST_F(RealDisplayTest, BrokenConnectionEndsTheProgramWithOneLine)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // The fast style forks, so the child inherits the parent's sockets. They are in before and are
    // spared, because shutdown() acts on the socket itself and would cut the parent's connection
    // too. Exit code 99 means the backend did not open and 98 that it lived on for three seconds
    // after the cut; the test wants 1. _Exit skips the destructors and exit handlers, which would
    // use the broken connection. The anchored pattern leaves no room for other output on stderr.
    EXPECT_EXIT(
        {
            std::vector<int> before = OpenSockets();
            display::SdlSettings settings;
            std::string error;
            std::unique_ptr<display::Backend> backend = display::OpenSdlBackend(std::move(settings), error);
            if (!backend)
                std::_Exit(99);
            // Cut the display's connection under it, as a dying X server would.
            for (int fd : OpenSockets())
                if (std::find(before.begin(), before.end(), fd) == before.end())
                    shutdown(fd, SHUT_RDWR);
            DWORD until = backend->now() + 3000;
            while (backend->now() < until)
                backend->wait(until);
            std::_Exit(98);
        },
        testing::ExitedWithCode(1), "^pockmark: the display went away\n$");
}

TEST_F(RealDisplayTest, DestroyedForeignWindowEndsTheProgramWithOneLine)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            // xscreensaver's part, on a connection of its own.
            XConnection saver(XOpenDisplay(nullptr));
            ::Window window =
                XCreateSimpleWindow(saver.get(), DefaultRootWindow(saver.get()), 0, 0, 200, 100, 0, 0, 0);
            XMapWindow(saver.get(), window);
            XSync(saver.get(), False);
            display::SdlSettings settings;
            settings.foreignWindow = window;
            std::string error;
            std::unique_ptr<display::Backend> backend = display::OpenSdlBackend(std::move(settings), error);
            if (!backend)
                std::_Exit(99);
            XDestroyWindow(saver.get(), window);
            XSync(saver.get(), False);
            for (int frame = 0; frame < 50; ++frame) {
                // Destroying the window sends nothing that would stop a program by itself, so the
                // loop keeps drawing into it. X errors come back some time after the request,
                // hence up to 50 turns of 20 ms, about a second, before the child gives up with
                // 98.
                backend->damage(gdi::Rect{0, 0, 200, 100});
                backend->wait(backend->now() + 20);
            }
            std::_Exit(98);
        },
        testing::ExitedWithCode(1), "^pockmark: the display went away\n$");
}

TEST_F(RealDisplayTest, MissingForeignWindowIsOneLine)
{
    ::Window gone = XCreateSimpleWindow(x_.get(), root(), 0, 0, 10, 10, 0, 0, 0);
    // A window made and destroyed leaves an id that is well formed but names nothing. XSync has
    // the server finish both before the backend looks for it over another connection.
    XDestroyWindow(x_.get(), gone);
    XSync(x_.get(), False);
    display::SdlSettings settings;
    settings.foreignWindow = gone;
    std::string error;
    EXPECT_EQ(display::OpenSdlBackend(std::move(settings), error), nullptr);
    EXPECT_NE(error.find("no X window"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST_F(RealDisplayTest, GrabKeepsInputFromOtherProgramsUntilReleased)
{
    // The second round also checks the first: the input has to be free again before the new
    // backend grabs it, and opening alone must not take it.
    for (bool releaseByDestruction : {false, true}) {
        std::unique_ptr<display::Backend> backend = open();
        ASSERT_NE(backend, nullptr);
        settle(*backend);
        ASSERT_TRUE(othersCanGrab());
        backend->grabInput(true);
        settle(*backend);
        EXPECT_FALSE(othersCanGrab()) << "another program could take the input";
        if (releaseByDestruction)
            backend.reset();
        else
            backend->grabInput(false);
        // There is no settle() before this check, so the release must have reached the server by
        // the time grabInput(false) or the destructor returns.
        EXPECT_TRUE(othersCanGrab()) << (releaseByDestruction ? "closing" : "releasing") << " kept the grab";
    }
}

TEST_F(RealDisplayTest, GrabHoldsWhenAnotherWindowTakesTheFocus)
{
    Display* x = x_.get();
    ::Window other = XCreateSimpleWindow(x, root(), 10, 10, 50, 50, 0, 0, 0);
    // The server refuses to give the focus to a window that is not viewable, so it is mapped and
    // synced well before XSetInputFocus. The backend's window may cover it, which does not matter
    // for that.
    XMapRaised(x, other);
    XSync(x, False);
    {
        std::unique_ptr<display::Backend> backend = open();
        ASSERT_NE(backend, nullptr);
        backend->grabInput(true);
        settle(*backend);
        ASSERT_FALSE(othersCanGrab());
        XSetInputFocus(x, other, RevertToParent, CurrentTime);
        XSync(x, False);
        settle(*backend);
        EXPECT_FALSE(othersCanGrab()) << "the grab was lost with the focus";
    }
    XDestroyWindow(x, other);
    XSync(x, False);
}

TEST_F(RealDisplayTest, ForeignWindowIsDrawnIntoWithoutInputOrGrab)
{
    Display* x = x_.get();
    ::Window window = XCreateSimpleWindow(x, root(), 40, 30, 300, 200, 0, 0, 0);
    XSelectInput(x, window, ExposureMask);
    XMapWindow(x, window);
    XSync(x, False);
    {
        std::unique_ptr<display::Backend> backend = open(window);
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->surface().width(), 300);
        EXPECT_EQ(backend->surface().height(), 200);
        settle(*backend);
        SDL_Event key = PushedKey(SDLK_a, 0);
        SDL_PushEvent(&key);
        EXPECT_FALSE(backend->wait(backend->now() + 200).has_value()) << "xscreensaver's input was delivered";
        // The request is made as for a window of the backend's own, but here it must have no
        // effect.
        backend->grabInput(true);
        settle(*backend);
        EXPECT_TRUE(othersCanGrab()) << "the input was grabbed from xscreensaver";
        backend->surface().fill(backend->surface().bounds(), gdi::MakePixel(0, 200, 100));
        backend->damage(backend->surface().bounds());
        settle(*backend);
        // The rest of the screen is taken as it is, and only the window's place is filled in: 300
        // by 200 at 40,30 without a border is the area from 40,30 to 340,230.
        gdi::Surface expected = screenNow();
        expected.fill(gdi::Rect{40, 30, 340, 230}, gdi::MakePixel(0, 200, 100));
        EXPECT_TRUE(screenShowing(expected) == expected) << "the window does not show the screen";
    }
    // The block above has closed the backend by now. A window destroyed under an open backend
    // would count as the display going away.
    XDestroyWindow(x, window);
    XSync(x, False);
}

// The window's own pixels, whole (with alpha in a 32-bit window).
gdi::Surface WindowPixels(Display* x, ::Window window, int width, int height)
{
    // No bits are masked off, so a pixel with the right colour but the wrong alpha still counts as
    // different. If the image cannot be read, the surface returned is empty.
    gdi::Surface pixels(width, height);
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return gdi::Surface();
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px)
            pixels.setPixel(px, y, static_cast<gdi::Pixel>(XGetPixel(image, px, y)));
    XDestroyImage(image);
    return pixels;
}

// xscreensaver may hand a window of a visual with alpha, where the screen's
// pixels (with nothing in the alpha byte) would be see-through: it is shown
// converted, opaque and exact.
TEST_F(RealDisplayTest, ForeignWindowOfAnotherDepthShowsTheScreenExactly)
{
    Display* x = x_.get();
    XVisualInfo visual{};
    if (!XMatchVisualInfo(x, DefaultScreen(x), 32, TrueColor, &visual))
        GTEST_SKIP() << "the test server has no 32-bit visual";
    XSetWindowAttributes attributes{};
    // A window whose visual differs from its parent's needs a colormap of its own and an explicit
    // border pixel. Without them the server answers XCreateWindow with a BadMatch error.
    attributes.colormap = XCreateColormap(x, root(), visual.visual, AllocNone);
    ::Window window = XCreateWindow(x, root(), 40, 30, 240, 160, 0, 32, InputOutput, visual.visual,
                                    CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(x, window);
    XSync(x, False);
    {
        std::unique_ptr<display::Backend> backend = open(window);
        ASSERT_NE(backend, nullptr);
        gdi::Surface& screen = backend->surface();
        const gdi::Surface varied = VariedSurface(screen.width(), screen.height());
        // The first area paints the whole window one colour, and the second puts 80 by 50 varied
        // pixels on top. The test thus covers a full update and a partial one at an offset.
        for (const gdi::Rect& area : {gdi::Rect{0, 0, 240, 160}, gdi::Rect{10, 20, 90, 70}}) {
            for (int y = area.top; y < area.bottom; ++y)
                for (int px = area.left; px < area.right; ++px)
                    screen.setPixel(px, y, area.left == 0 ? gdi::MakePixel(0, 0, 128) : varied.pixel(px, y));
            backend->damage(area);
        }
        // The surface itself keeps its top bytes, and the window must show them full: 0x00ABCDEF
        // on the screen is expected as 0xFFABCDEF in the window.
        gdi::Surface expected = screen;
        for (int y = 0; y < expected.height(); ++y)
            for (int px = 0; px < expected.width(); ++px)
                expected.setPixel(px, y, expected.pixel(px, y) | 0xFF000000u);
        settle(*backend);
        const gdi::Surface shown = Showing(expected, [&] { return WindowPixels(x, window, 240, 160); });
        EXPECT_TRUE(shown == expected) << "the window does not show the screen exactly";
    }
    XDestroyWindow(x, window);
    XFreeColormap(x, attributes.colormap);
    XSync(x, False);
}

// The desktop is read into shared memory so that the saver's window can be
// shown from it without a copy. The window takes that memory only when it
// fits; otherwise it stays with the caller, whose picture still lies in it.
TEST_F(RealDisplayTest, WindowImageTakesTheMemoryGivenOnlyWhenItFits)
{
    // No backend is opened here, so the test starts SDL's video itself and stops it at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    constexpr std::size_t kBytes = kWidth * kHeight * sizeof(gdi::Pixel);
    SDL_Window* window = SDL_CreateWindow("memory", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const struct {
        // The picture needs 64 * 48 * 4 = 12288 bytes. The cases are an exact fit, a block with
        // 4096 bytes to spare, one that is a single pixel short at 12284, and no memory at all,
        // for which Make gives null.
        std::size_t bytes;
        bool taken;
    } cases[] = {{kBytes, true}, {kBytes + 4096, true}, {kBytes - 4, false}, {0, false}};
    for (const auto& c : cases) {
        std::unique_ptr<display::X11SharedMemory> memory = display::X11SharedMemory::Make(c.bytes);
        ASSERT_EQ(memory != nullptr, c.bytes > 0);
        char* address = memory ? memory->address() : nullptr;
        if (memory)
            std::fill(address, address + c.bytes, '\x5A');
        // memory is passed as the caller's own pointer: it is null afterwards if the image took
        // the block and unchanged if not. An image is expected either way, so when the block does
        // not fit it must find its pixels elsewhere.
        std::unique_ptr<display::X11ShmImage> image = display::X11ShmImage::ForWindow(window, kWidth, kHeight, memory);
        ASSERT_NE(image, nullptr) << c.bytes << " bytes";
        const auto* shown = reinterpret_cast<const char*>(image->pixels());
        if (c.taken) {
            EXPECT_EQ(memory, nullptr) << c.bytes << " bytes";
            EXPECT_EQ(shown, address) << c.bytes << " bytes";
            // Finding the fill byte throughout shows that the image neither clears the block nor
            // writes to it when taking it, so a desktop already read into it survives.
            EXPECT_TRUE(std::all_of(shown, shown + kBytes, [](char b) { return b == '\x5A'; }))
                << "the picture in the memory taken changed";
        } else {
            EXPECT_NE(shown, address) << c.bytes << " bytes";
            if (c.bytes > 0) {
                ASSERT_NE(memory, nullptr) << "memory too small was taken all the same";
                EXPECT_EQ(memory->address(), address);
            }
        }
    }
    // The images are locals of the loop, so the last of them is gone before the window it was made
    // for.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL && POCKMARK_HAVE_X11
