// Pockmarks installed and run as xscreensaver runs it, on the test X server:
// the hack of an install into any prefix (DESTDIR too) draws holes into the
// window it is handed, on the picture of the desktop that xscreensaver keeps
// there where the user allows the desktop to show; and under a real
// xscreensaver daemon it shoots at what the user's image settings allow (the
// real desktop, a picture of the user's folder, or the stand-in) and ends
// cleanly when the screen saver is deactivated.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/desktop.h"
#include "display/png.h"
#include "display/x11_desktop_grab.h"
#include "support/program.h"
#include "support/wait.h"
#include "support/x_server.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A picture nobody would take for the default desktop, without black in it,
// so that every black pixel on screen is a hole or a crack.
gdi::Surface Distinctive(int width, int height)
{
    gdi::Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, gdi::MakePixel(200, 64 + (x * 3 + y) % 128, 64 + (y * 5) % 160));
    return picture;
}

struct Likeness {
    double same = 0;      // share of pixels as in the picture
    long newBlack = 0;    // pixels black now that are not black in the picture
};

Likeness Compare(const gdi::Surface& shown, const gdi::Surface& picture)
{
    Likeness likeness;
    long same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            gdi::Pixel now = shown.pixel(x, y);
            gdi::Pixel was = picture.pixel(x, y);
            same += now == was;
            likeness.newBlack += now == gdi::MakePixel(0, 0, 0) && was != now;
        }
    likeness.same = static_cast<double>(same) / (static_cast<double>(picture.width()) * picture.height());
    return likeness;
}

std::string Hex(unsigned long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// A folder that another user (nobody, for xscreensaver) can reach.
class OpenFolder {
public:
    OpenFolder()
    {
        char pattern[] = "/tmp/pockmark-xss-XXXXXX";
        path_ = mkdtemp(pattern);
        chmod(path_.c_str(), 0755);
    }
    ~OpenFolder() { fs::remove_all(path_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// This build installed into prefix, as `cmake --install` does; staged, it goes
// under DESTDIR first and is then moved into place, as a package would be.
::testing::AssertionResult Install(const std::string& prefix, bool staged, const std::string& stage)
{
    std::string install = std::string(POCKMARK_CMAKE) + " --install " + POCKMARK_BUILD_DIR + " --prefix " + prefix +
                          " >/dev/null";
    if (!staged)
        return Shell(install) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << install;
    if (Shell("DESTDIR=" + stage + " " + install) != 0)
        return ::testing::AssertionFailure() << "DESTDIR=" << stage << " " << install;
    if (fs::exists(prefix))
        return ::testing::AssertionFailure() << "a staged install wrote into " << prefix;
    fs::rename(stage + prefix, prefix);
    return ::testing::AssertionSuccess();
}

class XscreensaverWindow : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        Visual* visual = DefaultVisual(x_.get(), DefaultScreen(x_.get()));
        if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
            GTEST_SKIP() << "the test server's screen is not 24-bit RGB";
        ShowOnRoot(x_.get(), Distinctive(width_, height_));
    }

    // The screen over area once it looks like picture with holes in it, or
    // after a few seconds.
    Likeness HolesOn(const gdi::Surface& picture, const gdi::Rect& area)
    {
        Likeness seen;
        std::string error;
        WaitUntil([&] {
            std::optional<gdi::Surface> shown = display::GrabX11Desktop(area, error);
            if (!shown)
                return true;
            error.clear();
            seen = Compare(*shown, picture);
            return seen.same > 0.9 && seen.newBlack > 20;
        });
        EXPECT_EQ(error, "");
        return seen;
    }

};

struct InstallCase {
    const char* name;
    bool staged;
    bool screenshot;  // xscreensaver left its picture of the desktop on the window
    bool grab;        // the user's grabDesktopImages
};

// The case as the test's name shows it.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class InstalledHack : public XscreensaverWindow, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstalledHack, DrawsHolesIntoTheWindowItIsHanded)
{
    const InstallCase& c = GetParam();
    OpenFolder folder;
    std::string prefix = folder.path() + "/prefix";
    ASSERT_TRUE(Install(prefix, c.staged, folder.path() + "/stage"));

    // xscreensaver's window over part of the screen, with or without its picture.
    Display* x = x_.get();
    const gdi::Rect area{100, 50, 420, 290};
    ::Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), area.left, area.top, area.width(),
                                          area.height(), 0, 0, 0);
    gdi::Surface picture = Distinctive(area.width(), area.height());
    gdi::Surface standIn = display::DefaultDesktop(area.width(), area.height());
    Pixmap screenshot = None;
    if (c.screenshot) {
        // Unlike the root's own pixels there, so that the picture shown can only be the screenshot.
        for (int y = 0; y < picture.height(); ++y)
            for (int xx = 0; xx < picture.width(); ++xx)
                picture.setPixel(xx, y, picture.pixel(xx, y) ^ 0x00FFFF);
        screenshot = PixmapOf(x, picture);
        XChangeProperty(x, window, XInternAtom(x, "_SCREENSAVER_SCREENSHOT", False), XA_PIXMAP, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&screenshot), 1);
    }
    // Without the user's leave, the desktop never shows: the stand-in does.
    const gdi::Surface& expected = c.screenshot && c.grab ? picture : standIn;
    XMapRaised(x, window);
    XSync(x, False);

    Program program;
    program.onRealDisplay();
    std::ofstream(folder.path() + "/.xscreensaver")
        << "grabDesktopImages: " << (c.grab ? "True" : "False") << "\nchooseRandomImages: False\n";
    program.executable(prefix + "/libexec/xscreensaver/pockmark-hack")
        .env("XSCREENSAVER_WINDOW", Hex(window))
        .env("HOME", folder.path());
    int pid = program.start("--root --holes 9", "");
    Likeness seen = HolesOn(expected, area);
    EXPECT_GT(seen.same, 0.9) << "the window does not show the " << (&expected == &picture ? "screenshot" : "stand-in");
    EXPECT_GT(seen.newBlack, 20) << "no holes";
    if (c.screenshot && !c.grab) {
        std::string error;
        std::optional<gdi::Surface> shown = display::GrabX11Desktop(area, error);
        ASSERT_TRUE(shown) << error;
        EXPECT_EQ(Compare(*shown, picture).same, 0) << "the desktop shows, though the user said no";
    }

    kill(pid, SIGTERM);
    std::optional<int> ended = program.wait(pid, 10000);
    EXPECT_EQ(ended, 128 + SIGTERM) << program.readFile("run1/stderr.txt");
    XDestroyWindow(x, window);
    if (screenshot)
        XFreePixmap(x, screenshot);
    XSync(x, False);
}

INSTANTIATE_TEST_SUITE_P(Installs, InstalledHack,
                         ::testing::Values(InstallCase{"IntoAPrefix", false, true, true},
                                           InstallCase{"StagedUnderDestdir", true, true, true},
                                           InstallCase{"WithoutAScreenshot", false, false, true},
                                           InstallCase{"WithTheDesktopNotToBeShown", false, true, false}),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

// Whether a process still holds one of the program's locks in folder.
bool ProgramRunsIn(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("pockmark-hack."))
            return true;
        if (!name.starts_with("pockmark-") || !name.ends_with(".lock"))
            continue;
        int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd);
        if (held)
            return true;
    }
    return false;
}

// The user's image settings in ~/.xscreensaver, and what the saver shoots at.
struct ImageCase {
    const char* name;
    bool grab;    // grabDesktopImages
    bool images;  // chooseRandomImages, from a folder holding one picture
};

// Another picture without black, unlike the desktop's, for the user's folder of images.
gdi::Surface FolderPicture(int width, int height)
{
    gdi::Surface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, gdi::MakePixel(40 + (x + 2 * y) % 160, 230, 90 + (x / 4) % 100));
    return picture;
}

// The case as the test's name shows it.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class UnderARealDaemon : public XscreensaverWindow, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(UnderARealDaemon, ShootsAtWhatTheUserAllowsAndEndsCleanly)
{
    const ImageCase& c = GetParam();
    if (!fs::exists("/usr/bin/xscreensaver") || !fs::exists("/usr/bin/xscreensaver-command"))
        GTEST_SKIP() << "xscreensaver is not installed (scripts/setup.sh installs it)";
    OpenFolder folder;
    std::string prefix = folder.path() + "/prefix";
    ASSERT_TRUE(Install(prefix, false, ""));
    // xscreensaver runs no hacks as root: it runs as nobody then, with a scratch home.
    std::string home = folder.path() + "/home";
    std::string runtime = folder.path() + "/runtime";
    std::string images = folder.path() + "/images";
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::create_directories(images);
    gdi::Surface inFolder = FolderPicture(width_, height_);
    std::string error;
    ASSERT_TRUE(display::WritePng(images + "/picture.png", inFolder, error)) << error;
    bool asNobody = getuid() == 0;
    std::ofstream(home + "/.xscreensaver")
        << "mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
           "timeout: 1:00:00\ndpmsEnabled: False\n"
        << "grabDesktopImages: " << (c.grab ? "True" : "False") << "\ngrabVideoFrames: False\n"
        << "chooseRandomImages: " << (c.images ? "True" : "False") << "\nimageDirectory: " << images << "\n"
        << "programs: \"Pockmarks\" " << prefix << "/libexec/xscreensaver/pockmark-hack --root --holes 9 \\n\n";
    if (asNobody) {
        for (const std::string& path : {home, home + "/.xscreensaver", runtime})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
    gdi::Surface desktop = Distinctive(width_, height_);
    // What the saver must show: the real desktop only where the user allows it.
    gdi::Surface standIn = display::DefaultDesktop(width_, height_);
    const gdi::Surface& expected = c.grab ? desktop : c.images ? inFolder : standIn;
    std::string log = folder.path() + "/xscreensaver.log";

    pid_t daemon = fork();
    ASSERT_GE(daemon, 0);
    if (daemon == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        if (asNobody)
            execl("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                  "/usr/bin/xscreensaver", "--no-splash", nullptr);
        else
            execl("/usr/bin/xscreensaver", "xscreensaver", "--no-splash", nullptr);
        _exit(127);
    }
    auto command = [&](const std::string& what) {
        return Shell("HOME=" + home + " xscreensaver-command " + what + " >/dev/null 2>&1");
    };
    bool ready = WaitUntil([&] { return command("-version") == 0; });
    auto logText = [&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    if (ready) {
        EXPECT_EQ(command("-select 1"), 0);
        const gdi::Rect screen{0, 0, width_, height_};
        Likeness seen = HolesOn(expected, screen);
        EXPECT_GT(seen.same, 0.9) << "the saver does not show the picture expected\n" << logText();
        EXPECT_GT(seen.newBlack, 20) << "no holes on the picture\n" << logText();
        if (!c.grab) {
            std::optional<gdi::Surface> shown = display::GrabX11Desktop(screen, error);
            ASSERT_TRUE(shown) << error;
            EXPECT_EQ(Compare(*shown, desktop).same, 0) << "a pixel of the real desktop shows\n" << logText();
        }
        EXPECT_TRUE(ProgramRunsIn(runtime)) << logText();

        EXPECT_EQ(command("-deactivate"), 0);
        EXPECT_TRUE(WaitUntil([&] { return !ProgramRunsIn(runtime); })) << "the hack or the program outlived the deactivation\n" << logText();
        command("-exit");
    } else {
        ADD_FAILURE() << "xscreensaver did not start\n" << logText();
    }
    if (!ExitWithin(daemon, kWaitDeadline)) {
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
    }
    std::string text = logText();
    EXPECT_EQ(text.find("abnormally"), std::string::npos) << text;
    EXPECT_EQ(text.find("pockmark:"), std::string::npos) << text;
    ShowOnRoot(x_.get(), display::DefaultDesktop(width_, height_));
}

INSTANTIATE_TEST_SUITE_P(ImageSettings, UnderARealDaemon,
                         ::testing::Values(ImageCase{"TheRealDesktopWhenAllowed", true, false},
                                           ImageCase{"TheStandInWithoutImages", false, false},
                                           ImageCase{"APictureOfTheUsersFolder", false, true}),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

}  // namespace

#endif
