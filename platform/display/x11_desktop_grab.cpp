#include "x11_desktop_grab.h"

namespace display {

void ClearTopBytes(gdi::Surface& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        gdi::Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            row[x] &= 0x00FFFFFF;
    }
}

}  // namespace display

#ifdef POCKMARK_HAVE_X11

#include "x11_drawable_grab.h"

#include <X11/extensions/XShm.h>
#include <strings.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace display {

namespace {

struct DestroyImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, DestroyImage>;

// One colour channel of a true-colour pixel.
class Channel {
public:
    explicit Channel(unsigned long mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask))
    {
    }

    // The channel's value scaled to 0..255: exact for 8-bit channels, the
    // nearest value for narrower ones, the top 8 bits of wider ones.
    int eightBit(unsigned long pixel) const
    {
        if (bits_ == 0)
            return 0;
        unsigned long value = (pixel & mask_) >> shift_;
        if (bits_ >= 8)
            return static_cast<int>(value >> (bits_ - 8));
        unsigned long largest = (1ul << bits_) - 1;
        return static_cast<int>((value * 255 + largest / 2) / largest);
    }

private:
    unsigned long mask_;
    int shift_;
    int bits_;
};

// An image of the server's shared-memory kind, which XShmGetImage fills
// without sending the pixels through the connection. Only for a server on
// this machine that offers MIT-SHM; otherwise image() is null.
class SharedImage {
public:
    SharedImage(Display* display, Visual* visual, int depth, int width, int height) : display_(display)
    {
        if (!XShmQueryExtension(display))
            return;
        XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info_,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image)
            return;
        image_.reset(image);
        memory_ = X11SharedMemory::Make(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height));
        if (!memory_)
            return;
        info_.shmid = memory_->id();
        info_.shmaddr = image->data = memory_->address();
        info_.readOnly = False;
        X11ErrorTrap trap(display);
        attached_ = XShmAttach(display, &info_) && !trap.failed();
        memory_->forgetName();
    }
    ~SharedImage()
    {
        if (attached_)
            XShmDetach(display_, &info_);
        if (image_)
            image_->data = nullptr;  // the shared memory's, not Xlib's to free
    }
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* image() const { return attached_ ? image_.get() : nullptr; }

private:
    Display* display_;
    std::unique_ptr<X11SharedMemory> memory_;
    XShmSegmentInfo info_{};
    ImagePtr image_;
    bool attached_ = false;
};

// The pixels of the drawable's area: through shared memory where it can, else through the connection.
ImagePtr ReadPixels(Display* display, Drawable drawable, Visual* visual, int depth, const gdi::Rect& area,
                    std::unique_ptr<SharedImage>& shared)
{
    shared = std::make_unique<SharedImage>(display, visual, depth, area.width(), area.height());
    if (XImage* image = shared->image()) {
        X11ErrorTrap trap(display);
        if (XShmGetImage(display, drawable, image, area.left, area.top, AllPlanes) && !trap.failed())
            return ImagePtr();  // the pixels are in shared->image()
    }
    shared.reset();
    X11ErrorTrap trap(display);
    ImagePtr image(XGetImage(display, drawable, area.left, area.top, static_cast<unsigned>(area.width()),
                             static_cast<unsigned>(area.height()), AllPlanes, ZPixmap));
    return image && !trap.failed() ? std::move(image) : ImagePtr();
}

// Whether the image's pixels are 0x??RRGGBB words in this machine's byte
// order, so that a row is taken over as it is, bar the top byte.
bool IsPlainRgb(const XImage& image)
{
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == hostOrder && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

// Rows of 0x??RRGGBB words in this machine's byte order into `into` of the
// picture, bar the top byte, the first row at its top left.
void CopyPlainRows(const char* data, int bytesPerLine, gdi::Surface& picture, const gdi::Rect& into)
{
    for (int y = 0; y < into.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * bytesPerLine);
        gdi::Pixel* row = picture.row(y + into.top) + into.left;
        for (int x = 0; x < into.width(); ++x)
            row[x] = in[x] & 0x00FFFFFF;
    }
}

// The image's pixels into `into` of the picture, the image's top left at its top left.
void Convert(XImage& image, const Visual& visual, gdi::Surface& picture, const gdi::Rect& into)
{
    if (!image.red_mask && !image.green_mask && !image.blue_mask) {
        image.red_mask = visual.red_mask;
        image.green_mask = visual.green_mask;
        image.blue_mask = visual.blue_mask;
    }
    if (IsPlainRgb(image)) {
        CopyPlainRows(image.data, image.bytes_per_line, picture, into);
        return;
    }
    const Channel red(image.red_mask);
    const Channel green(image.green_mask);
    const Channel blue(image.blue_mask);
    for (int y = 0; y < into.height(); ++y) {
        gdi::Pixel* row = picture.row(y + into.top) + into.left;
        for (int x = 0; x < into.width(); ++x) {
            unsigned long pixel = XGetPixel(&image, x, y);
            row[x] = gdi::MakePixel(red.eightBit(pixel), green.eightBit(pixel), blue.eightBit(pixel));
        }
    }
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
using ImageReplyPtr = std::unique_ptr<xcb_get_image_reply_t, FreeReply>;

// Whether the screen's root pixels come as 0x??RRGGBB words in this
// machine's byte order, rows one after the other.
bool HasPlainRgbRoot(const xcb_setup_t& setup, const xcb_screen_t& screen)
{
    const int hostOrder = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup.image_byte_order != hostOrder)
        return false;
    bool words = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(&setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == screen.root_depth)
            words = format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    if (!words)
        return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem; xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen.root_visual)
                return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.data->red_mask == 0xFF0000 &&
                       visual.data->green_mask == 0xFF00 && visual.data->blue_mask == 0xFF;
    return false;
}

// Whether the 0x??RRGGBB words are read into root.memory by the server
// itself (MIT-SHM): one request, and no copy of the screen through the
// connection. False where the server cannot reach the memory (on another
// machine, or without the extension); nothing is read then.
bool ReadIntoSharedMemory(xcb_connection_t* connection, const xcb_screen_t& screen, X11Desktop& root)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!root.memory || !shm || !shm->present)
        return false;
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_shm_attach(connection, segment, static_cast<std::uint32_t>(root.memory->id()), 0);
    const xcb_shm_get_image_cookie_t cookie =
        xcb_shm_get_image(connection, screen.root, 0, 0, screen.width_in_pixels, screen.height_in_pixels, ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0);
    xcb_generic_error_t* failure = nullptr;
    std::unique_ptr<xcb_shm_get_image_reply_t, FreeReply> read(xcb_shm_get_image_reply(connection, cookie, &failure));
    std::free(failure);
    return read != nullptr;
}

// The whole root through the connection, in bands, the next asked for while
// one is taken in, so that what comes through is never a second copy of the
// whole screen.
bool ReadInBands(xcb_connection_t* connection, const xcb_screen_t& screen, X11Desktop& root)
{
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    constexpr int kBandRows = 64;
    auto ask = [&](int top) {
        return xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, 0, static_cast<std::int16_t>(top),
                             static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(std::min(kBandRows, height - top)),
                             ~0u);
    };
    xcb_get_image_cookie_t next = ask(0);
    for (int top = 0; top < height; top += kBandRows) {
        const xcb_get_image_cookie_t cookie = next;
        if (top + kBandRows < height)
            next = ask(top + kBandRows);
        xcb_generic_error_t* failure = nullptr;
        ImageReplyPtr band(xcb_get_image_reply(connection, cookie, &failure));
        std::free(failure);
        const int rows = std::min(kBandRows, height - top);
        if (!band || xcb_get_image_data_length(band.get()) < rows * width * 4)
            return false;
        CopyPlainRows(reinterpret_cast<const char*>(xcb_get_image_data(band.get())), width * 4, root.picture,
                      gdi::Rect{0, top, width, top + rows});
    }
    return true;
}

// The whole root window of DISPLAY's screen, on an XCB connection of its
// own, where it does not disturb the rest of the program: a failed request
// comes back as its reply, not through Xlib's error handler, which belongs to
// the whole process. Nothing when the display cannot be reached, a request
// fails, or the pixels are not plain 0x??RRGGBB words (GrabX11Desktop knows
// the other layouts). The pixels go into shared memory where the system
// gives it, so that the saver's window is shown from them as they are.
std::optional<X11Desktop> ReadRoot(xcb_connection_t* connection, int screenNumber)
{
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    // Asked for at once: its answer comes while the screen is looked at.
    xcb_prefetch_extension_data(connection, &xcb_shm_id);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem || !HasPlainRgbRoot(*setup, *screens.data))
        return std::nullopt;
    const xcb_screen_t& screen = *screens.data;
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    if (width < 1 || height < 1)
        return std::nullopt;
    X11Desktop root;
    root.memory = X11SharedMemory::Make(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(gdi::Pixel));
    root.picture = root.memory ? gdi::Surface::Borrowing(width, height, reinterpret_cast<gdi::Pixel*>(root.memory->address()))
                               : gdi::Surface(width, height);
    if (ReadIntoSharedMemory(connection, screen, root) || ReadInBands(connection, screen, root))
        return root;
    return std::nullopt;
}

}  // namespace

void DisconnectXcb::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }


std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect& area, std::string& error)
{
    if (area.empty()) {
        error = "there is no desktop area to grab";
        return std::nullopt;
    }
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        error = "cannot connect to the X display to grab the desktop";
        return std::nullopt;
    }
    return GrabX11Drawable(display.get(), DefaultRootWindow(display.get()), area, error);
}

std::optional<DrawableGeometry> GeometryOf(Display* display, Drawable drawable)
{
    ::Window root = 0;
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    X11ErrorTrap trap(display);
    if (!XGetGeometry(display, drawable, &root, &left, &top, &width, &height, &border, &depth) || trap.failed())
        return std::nullopt;
    return DrawableGeometry{static_cast<int>(width), static_cast<int>(height), static_cast<int>(depth)};
}

std::optional<gdi::Surface> GrabX11Drawable(Display* display, Drawable drawable, const gdi::Rect& area,
                                            std::string& error)
{
    std::optional<DrawableGeometry> geometry = GeometryOf(display, drawable);
    if (!geometry) {
        error = "cannot read the size of the X desktop's picture";
        return std::nullopt;
    }
    const int depth = geometry->depth;
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    if (visual->c_class != TrueColor || depth != DefaultDepth(display, DefaultScreen(display))) {
        error = "the X screen is not true colour, so its desktop cannot be grabbed";
        return std::nullopt;
    }
    gdi::Surface picture(area.width(), area.height());
    gdi::Rect inside = area.intersected(gdi::Rect{0, 0, geometry->width, geometry->height});
    if (inside.empty())
        return picture;

    std::unique_ptr<SharedImage> shared;
    ImagePtr received = ReadPixels(display, drawable, visual, depth, inside, shared);
    XImage* image = shared ? shared->image() : received.get();
    if (!image) {
        error = "the X server would not give the desktop's pixels";
        return std::nullopt;
    }
    Convert(*image, *visual, picture, inside.translated(-area.left, -area.top));
    return picture;
}

X11DesktopReader::X11DesktopReader()
{
    // Only where SDL may take its X11 driver: an X display is named, and no other driver asked for.
    const char* display = std::getenv("DISPLAY");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (asked && *asked && strcasecmp(asked, "x11") != 0))
        return;
    thread_ = std::thread([this] {
        int screen = 0;
        connection_.reset(xcb_connect(nullptr, &screen));
        root_ = ReadRoot(connection_.get(), screen);
    });
}

X11DesktopReader::~X11DesktopReader()
{
    if (thread_.joinable())
        thread_.join();
}

std::optional<X11Desktop> X11DesktopReader::take(const gdi::Rect& area, std::string& error)
{
    if (thread_.joinable())
        thread_.join();
    if (!root_) {
        std::optional<gdi::Surface> grabbed = GrabX11Desktop(area, error);
        if (!grabbed)
            return std::nullopt;
        return X11Desktop{nullptr, std::move(*grabbed)};
    }
    std::optional<X11Desktop> root = std::move(root_);
    root_.reset();
    if (root->picture.bounds() == area)
        return root;
    const gdi::Surface& whole = root->picture;
    X11Desktop cropped{nullptr, gdi::Surface(area.width(), area.height())};
    gdi::Rect inside = area.intersected(whole.bounds());
    for (int y = inside.top; y < inside.bottom && !inside.empty(); ++y)
        std::copy(whole.row(y) + inside.left, whole.row(y) + inside.right,
                  cropped.picture.row(y - area.top) + inside.left - area.left);
    return cropped;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect&, std::string& error)
{
    error = "this build has no X11 support to grab the desktop with";
    return std::nullopt;
}

void DisconnectXcb::operator()(xcb_connection_t*) const {}

X11DesktopReader::X11DesktopReader() = default;

X11DesktopReader::~X11DesktopReader() = default;

std::optional<X11Desktop> X11DesktopReader::take(const gdi::Rect& area, std::string& error)
{
    std::optional<gdi::Surface> grabbed = GrabX11Desktop(area, error);
    if (!grabbed)
        return std::nullopt;
    return X11Desktop{nullptr, std::move(*grabbed)};
}

}  // namespace display

#endif  // POCKMARK_HAVE_X11
