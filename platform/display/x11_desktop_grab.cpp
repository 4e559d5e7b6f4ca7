#include "x11_desktop_grab.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_drawable_grab.h"

#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <strings.h>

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
        info_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
        if (info_.shmid < 0)
            return;
        void* memory = shmat(info_.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(info_.shmid, IPC_RMID, nullptr);
            return;
        }
        info_.shmaddr = image->data = static_cast<char*>(memory);
        info_.readOnly = False;
        X11ErrorTrap trap(display);
        attached_ = XShmAttach(display, &info_) && !trap.failed();
        // Gone once both sides let go of it, even if the program does not end well.
        shmctl(info_.shmid, IPC_RMID, nullptr);
    }
    ~SharedImage()
    {
        if (attached_)
            XShmDetach(display_, &info_);
        if (info_.shmaddr)
            shmdt(info_.shmaddr);
    }
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    XImage* image() const { return attached_ ? image_.get() : nullptr; }

private:
    Display* display_;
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

// The image's pixels into `into` of the picture, the image's top left at its top left.
void Convert(XImage& image, const Visual& visual, gdi::Surface& picture, const gdi::Rect& into)
{
    if (!image.red_mask && !image.green_mask && !image.blue_mask) {
        image.red_mask = visual.red_mask;
        image.green_mask = visual.green_mask;
        image.blue_mask = visual.blue_mask;
    }
    if (IsPlainRgb(image)) {
        for (int y = 0; y < into.height(); ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line);
            gdi::Pixel* row = picture.row(y + into.top) + into.left;
            for (int x = 0; x < into.width(); ++x)
                row[x] = in[x] & 0x00FFFFFF;
        }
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

// The whole root window of DISPLAY's default screen, on a connection of its
// own. It asks nothing that could fail with a protocol error (an error trap
// would swap the handler of the whole process, under other threads), so no
// shared memory; nothing when the display or its colours do not do.
std::optional<gdi::Surface> ReadRoot()
{
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const int screen = DefaultScreen(display.get());
    Visual* visual = DefaultVisual(display.get(), screen);
    const int width = DisplayWidth(display.get(), screen);
    const int height = DisplayHeight(display.get(), screen);
    if (visual->c_class != TrueColor || width < 1 || height < 1)
        return std::nullopt;
    gdi::Surface picture(width, height);
    // In bands, so that what comes through the connection is never a second
    // (or, with the reply's own buffer, a third) copy of the whole screen.
    constexpr int kBandRows = 64;
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        ImagePtr band(XGetImage(display.get(), RootWindow(display.get(), screen), 0, top,
                                static_cast<unsigned>(width), static_cast<unsigned>(rows), AllPlanes, ZPixmap));
        if (!band)
            return std::nullopt;
        Convert(*band, *visual, picture, gdi::Rect{0, top, width, top + rows});
    }
    return picture;
}

}  // namespace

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
    // Xlib is used from two threads from here on (each on its own connection).
    XInitThreads();
    thread_ = std::thread([this] { root_ = ReadRoot(); });
}

X11DesktopReader::~X11DesktopReader()
{
    if (thread_.joinable())
        thread_.join();
}

std::optional<gdi::Surface> X11DesktopReader::take(const gdi::Rect& area, std::string& error)
{
    if (thread_.joinable())
        thread_.join();
    if (!root_)
        return GrabX11Desktop(area, error);
    std::optional<gdi::Surface> root = std::move(root_);
    root_.reset();
    if (root->bounds() == area)
        return root;
    gdi::Surface picture(area.width(), area.height());
    gdi::Rect inside = area.intersected(root->bounds());
    for (int y = inside.top; y < inside.bottom && !inside.empty(); ++y)
        std::copy(root->row(y) + inside.left, root->row(y) + inside.right, picture.row(y - area.top) + inside.left - area.left);
    return picture;
}

}  // namespace display

#else  // no X11 in this build

namespace display {

std::optional<gdi::Surface> GrabX11Desktop(const gdi::Rect&, std::string& error)
{
    error = "this build has no X11 support to grab the desktop with";
    return std::nullopt;
}

X11DesktopReader::X11DesktopReader() = default;

X11DesktopReader::~X11DesktopReader() = default;

std::optional<gdi::Surface> X11DesktopReader::take(const gdi::Rect& area, std::string& error)
{
    return GrabX11Desktop(area, error);
}

}  // namespace display

#endif  // POCKMARK_HAVE_X11
