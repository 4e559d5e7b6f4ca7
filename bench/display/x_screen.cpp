/*
 * Holds the X resources of the measuring clients in objects that release them on destruction, and
 * moves pixels both ways through shared memory. A Connection is opened first and must outlive each
 * SharedImage and ScreenWindow, which keep its raw Display pointer. A client reads the root window
 * into the image, changes pixels there, and has Upload copy the changed rectangles to the window.
 */
#include "x_screen.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <stdexcept>

namespace measure {

Connection::Connection() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("cannot open the display (is DISPLAY set?)");
    // A constructor that throws gets no destructor call, so the display is closed by hand here.
    if (!XShmQueryExtension(display_)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no MIT-SHM extension");
    }
    shmEventBase_ = XShmGetEventBase(display_);
}

Connection::~Connection() { XCloseDisplay(display_); }

SharedImage::SharedImage(const Connection& connection, int width, int height) : display_(connection.get())
{
    const int screen = DefaultScreen(display_);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap,
                             nullptr, &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // row() hands out 32-bit pixels, so other pixel sizes are refused.
    if (!image_ || image_->bits_per_pixel != 32) {
        if (image_)
            XDestroyImage(image_);
        throw std::runtime_error("the screen is not 32 bits a pixel");
    }
    // The row stride is known only once the image exists: 1920 x 1080 at 7680 bytes a row takes
    // 8294400 bytes.
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height), IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        XDestroyImage(image_);
        throw std::runtime_error("no shared memory for the screen's image");
    }
    // This attachment has to precede the removal mark, since a marked segment is destroyed once
    // nothing is attached to it.
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    // Marked for removal at once, so that no exit leaves the segment behind.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    // The server writes into the segment when read() fetches the screen, so it needs write access.
    segment_.readOnly = False;
    if (segment_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display_, &segment_)) {
        if (segment_.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        throw std::runtime_error("the server cannot attach the shared image");
    }
}

SharedImage::~SharedImage()
{
    // The server keeps its own attachment until it has read the detach.
    XShmDetach(display_, &segment_);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
}

// The image's own size sets the area fetched, which must lie inside the source. The reply has
// arrived on return, so the pixels can be used at once.
void SharedImage::read(::Window from, int x, int y) { XShmGetImage(display_, from, image_, x, y, AllPlanes); }

ScreenWindow::ScreenWindow(const Connection& connection) : display_(connection.get())
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // With no background the server paints nothing on mapping, and the old screen contents stay
    // until the first upload.
    attributes.background_pixmap = None;
    attributes.event_mask = PointerMotionMask | ButtonPressMask | KeyPressMask;
    const int screen = DefaultScreen(display_);
    window_ = XCreateWindow(display_, connection.root(), 0, 0, static_cast<unsigned>(connection.width()),
                            static_cast<unsigned>(connection.height()), 0, DefaultDepth(display_, screen), InputOutput,
                            DefaultVisual(display_, screen), CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
}

ScreenWindow::~ScreenWindow()
{
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
}

XRectangle Bounds(const std::vector<XRectangle>& rectangles)
{
    // Starting values are inverted, so an empty list yields the zero rectangle. For {10, 20, 30,
    // 1} and {5, 40, 10, 2} the result is {5, 20, 35, 22}.
    int left = 0x7fff, top = 0x7fff, right = 0, bottom = 0;
    for (const XRectangle& r : rectangles) {
        left = std::min<int>(left, r.x);
        top = std::min<int>(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    if (left >= right || top >= bottom)
        return XRectangle{0, 0, 0, 0};
    return XRectangle{static_cast<short>(left), static_cast<short>(top), static_cast<unsigned short>(right - left),
                      static_cast<unsigned short>(bottom - top)};
}

void Upload(const Connection& connection, const ScreenWindow& window, SharedImage& image, std::vector<XRectangle>& rectangles)
{
    const XRectangle box = Bounds(rectangles);
    // Nothing is sent here, so no completion event follows either.
    if (!box.width)
        return;
    // A single rectangle equals its bounds and needs no clip, but the list left in the GC by an
    // earlier upload must be cleared.
    if (rectangles.size() == 1)
        XSetClipMask(connection.get(), window.gc(), None);
    else
        XSetClipRectangles(connection.get(), window.gc(), 0, 0, rectangles.data(), static_cast<int>(rectangles.size()), Unsorted);
    // The server reads the pixels later, so the image must stay unchanged until the completion
    // event.
    XShmPutImage(connection.get(), window.get(), window.gc(), image.get(), box.x, box.y, box.x, box.y, box.width, box.height, True);
    XFlush(connection.get());
}

}  // namespace measure
