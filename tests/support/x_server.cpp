/*
 * Connects to the test server and holds an exclusive file lock on it for as long as the ServerLock
 * lives; other helpers paint a picture on the root window and search a captured one for a caption.
 * The connection follows DISPLAY but the lock follows POCKMARK_XVFB, so the two must name the same
 * server.
 */
#include "x_server.h"

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xutil.h>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

// The lock is on the file the X server keeps while it runs (/tmp/.XN-lock for
// display :N), so that nothing of the tests' own is left behind.
ServerLock::ServerLock(const std::string& display)
{
    // ":99.0" loses its colon, then its screen, which leaves "99" and the file /tmp/.X99-lock. A
    // name that does not yield plain digits leaves fd_ at -1, with nothing locked.
    std::size_t colon = display.find(':');
    std::string number = colon == std::string::npos ? "" : display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return;
    // flock waits until the other holder lets go. Close-on-exec keeps programs that the test
    // starts from inheriting the descriptor, and the lock with it.
    fd_ = open(("/tmp/.X" + number + "-lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0)
        flock(fd_, LOCK_EX);
}

ServerLock::~ServerLock()
{
    if (fd_ >= 0)
        close(fd_);
}

std::optional<TestServer> OpenTestServer(std::string& whyNot)
{
    const char* server = std::getenv("POCKMARK_XVFB");
    if (!server || !*server) {
        whyNot = "needs the test X server: run under scripts/xvfb-run-tests.sh";
        return std::nullopt;
    }
    XConnection x(XOpenDisplay(nullptr));
    if (!x) {
        whyNot = "cannot connect to the X display";
        return std::nullopt;
    }
    // The lock comes last, so an unreachable display is reported without first waiting for another
    // test.
    return TestServer{std::move(x), std::make_unique<ServerLock>(server)};
}

void OnTestServer::SetUp()
{
    std::string whyNot;
    std::optional<TestServer> server = OpenTestServer(whyNot);
    // GTEST_SKIP returns from SetUp, so x_ and lock_ stay null in a skipped test.
    if (!server)
        GTEST_SKIP() << whyNot;
    x_ = std::move(server->x);
    lock_ = std::move(server->lock);
    width_ = DisplayWidth(x_.get(), DefaultScreen(x_.get()));
    height_ = DisplayHeight(x_.get(), DefaultScreen(x_.get()));
}

Pixmap PixmapOf(Display* x, const gdi::Surface& picture)
{
    int screen = DefaultScreen(x);
    // XCreateImage keeps the pointer and copies nothing, so this vector must live until XPutImage
    // is done.
    std::vector<gdi::Pixel> pixels = picture.pixels();
    XImage* image = XCreateImage(x, DefaultVisual(x, screen), static_cast<unsigned>(DefaultDepth(x, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                 static_cast<unsigned>(picture.width()), static_cast<unsigned>(picture.height()),
                                 32, 0);
    if (!image)
        return None;
    Pixmap pixmap = XCreatePixmap(x, DefaultRootWindow(x), static_cast<unsigned>(picture.width()),
                                  static_cast<unsigned>(picture.height()),
                                  static_cast<unsigned>(DefaultDepth(x, screen)));
    GC gc = XCreateGC(x, pixmap, 0, nullptr);
    XPutImage(x, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width()),
              static_cast<unsigned>(picture.height()));
    XFreeGC(x, gc);
    image->data = nullptr;  // the pixels are the vector's
    XDestroyImage(image);
    return pixmap;
}

void ShowOnRoot(Display* x, const gdi::Surface& picture)
{
    Pixmap pixmap = PixmapOf(x, picture);
    if (!pixmap)
        return;
    // A new background shows only once the window is cleared. The server keeps what it needs of
    // the pixmap, so it can be freed straight after.
    XSetWindowBackgroundPixmap(x, DefaultRootWindow(x), pixmap);
    XClearWindow(x, DefaultRootWindow(x));
    XFreePixmap(x, pixmap);
    XSync(x, False);
}

bool ShowsActiveCaption(const gdi::Surface& picture, const gdi::Surface& desktop)
{
    // Equal sizes also keep the reads of desktop in range below. Steps of 8 across and 2 down hit
    // any solid block at least that big.
    if (picture.width() != desktop.width() || picture.height() != desktop.height())
        return false;
    // A caption is a band many pixels wide and high: a sparse look finds it.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 8)
            if (picture.pixel(x, y) == gdi::MakePixel(0, 0, 128) && desktop.pixel(x, y) != picture.pixel(x, y))
                return true;
    return false;
}

#endif
