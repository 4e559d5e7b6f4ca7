// The real program on a real X display (the test server of
// scripts/xvfb-run-tests.sh): it shoots at the desktop it grabbed, ends when
// the real pointer moves, and takes the password through the real keyboard.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/x11_desktop_grab.h"
#include "password/password.h"
#include "support/program.h"
#include "support/x_server.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class RealDisplayProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string whyNot;
        std::optional<TestServer> server = OpenTestServer(whyNot);
        if (!server)
            GTEST_SKIP() << whyNot;
        x_ = std::move(server->x);
        lock_ = std::move(server->lock);
        width_ = DisplayWidth(x_.get(), DefaultScreen(x_.get()));
        height_ = DisplayHeight(x_.get(), DefaultScreen(x_.get()));
        desktop_ = DesktopPicture(width_, height_);
        ShowOnRoot(x_.get(), desktop_);
        pointer(width_ / 2, height_ / 2);
        program_.env("POCKMARK_DISPLAY", "sdl")
            .env("SDL_VIDEODRIVER", "x11")
            .env("SDL_AUDIODRIVER", "dummy")
            .env("SDL_RENDER_DRIVER", "software")
            // SDL leaves its system libraries' buffers behind at exit; leaks are shown headless.
            .env("ASAN_OPTIONS", "detect_leaks=0");
    }

    void pointer(int x, int y)
    {
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, x, y);
        XSync(x_.get(), False);
    }

    gdi::Surface screen()
    {
        std::string error;
        std::optional<gdi::Surface> grabbed = display::GrabX11Desktop(gdi::Rect{0, 0, width_, height_}, error);
        EXPECT_TRUE(grabbed) << error;
        return grabbed ? std::move(*grabbed) : gdi::Surface();
    }

    // The screen once it differs from the desktop, or after a few seconds.
    gdi::Surface screenWithHoles()
    {
        gdi::Surface now = screen();
        for (int i = 0; i < 50 && now == desktop_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            now = screen();
        }
        return now;
    }

    // Moves the real pointer by more than 3 pixels: the first report only records.
    void moveThePointer()
    {
        pointer(width_ / 2 + 10, height_ / 2 + 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pointer(width_ / 2 + 30, height_ / 2 + 30);
    }

    // True once the password prompt shows: its active caption, navy, in the
    // middle of the screen (the desktop has none there).
    bool promptShows()
    {
        for (int i = 0; i < 100; ++i) {
            gdi::Surface now = screen();
            for (int y = height_ / 3; y < 2 * height_ / 3; y += 2)
                if (now.pixel(width_ / 2, y) == gdi::MakePixel(0, 0, 128))
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void storePassword(const char* typed)
    {
        char stored[21] = {};
        lstrcpy(stored, typed);
        NormalizePassword(stored);
        program_.ini(std::string("[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=") + stored + "\n");
    }

    XConnection x_;
    std::unique_ptr<ServerLock> lock_;
    int width_ = 0;
    int height_ = 0;
    gdi::Surface desktop_;
    Program program_;
};

TEST_F(RealDisplayProgram, ShootsAtTheGrabbedDesktopAndEndsWhenThePointerMoves)
{
    int pid = program_.start("/s", "");
    gdi::Surface shot = screenWithHoles();
    ASSERT_EQ(shot.width(), width_);
    // Holes and cracks are black; every other pixel is the desktop it grabbed.
    std::size_t black = 0;
    std::size_t other = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (shot.pixel(x, y) != desktop_.pixel(x, y))
                ++(shot.pixel(x, y) == 0 ? black : other);
    EXPECT_GE(black, 112u);
    EXPECT_EQ(other, 0u);
    // Moving the real pointer by more than 3 pixels ends the saver.
    moveThePointer();
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

TEST_F(RealDisplayProgram, AWrongPasswordTypedIntoTheRealPromptKeepsTheSaver)
{
    storePassword("secret");
    int pid = program_.start("/s", "");
    screenWithHoles();
    moveThePointer();
    ASSERT_TRUE(promptShows());
    // A wrong password: the saver stays.
    ASSERT_EQ(std::system("xdotool type --delay 30 wrong && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 1500), std::nullopt) << "the saver ended on a wrong password";
    // wait() has ended it: the saver never ends on its own.
}

TEST_F(RealDisplayProgram, TheRightPasswordTypedIntoTheRealPromptEndsTheSaver)
{
    storePassword("secret");
    int pid = program_.start("/s", "");
    screenWithHoles();
    moveThePointer();
    ASSERT_TRUE(promptShows());
    ASSERT_EQ(std::system("xdotool type --delay 30 SeCrEt && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

}  // namespace

#endif
