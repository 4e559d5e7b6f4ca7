#include "x11_desktop_grab.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_drawable_grab.h"

#include <bit>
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

std::optional<gdi::Surface> GrabX11Drawable(Display* display, Drawable drawable, const gdi::Rect& area,
                                            std::string& error)
{
    ::Window root = 0;
    int left = 0;
    int top = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    {
        X11ErrorTrap trap(display);
        if (!XGetGeometry(display, drawable, &root, &left, &top, &width, &height, &border, &depth) || trap.failed()) {
            error = "cannot read the size of the X desktop's picture";
            return std::nullopt;
        }
    }
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    if (visual->c_class != TrueColor || static_cast<int>(depth) != DefaultDepth(display, DefaultScreen(display))) {
        error = "the X screen is not true colour, so its desktop cannot be grabbed";
        return std::nullopt;
    }
    gdi::Surface picture(area.width(), area.height());
    gdi::Rect inside = area.intersected(gdi::Rect{0, 0, static_cast<int>(width), static_cast<int>(height)});
    if (inside.empty())
        return picture;

    X11ErrorTrap trap(display);
    ImagePtr image(XGetImage(display, drawable, inside.left, inside.top, static_cast<unsigned>(inside.width()),
                             static_cast<unsigned>(inside.height()), AllPlanes, ZPixmap));
    if (!image || trap.failed()) {
        error = "the X server would not give the desktop's pixels";
        return std::nullopt;
    }
    Channel red(image->red_mask ? image->red_mask : visual->red_mask);
    Channel green(image->green_mask ? image->green_mask : visual->green_mask);
    Channel blue(image->blue_mask ? image->blue_mask : visual->blue_mask);
    int offsetX = inside.left - area.left;
    int offsetY = inside.top - area.top;
    for (int y = 0; y < inside.height(); ++y) {
        gdi::Pixel* row = picture.row(y + offsetY) + offsetX;
        for (int x = 0; x < inside.width(); ++x) {
            unsigned long pixel = XGetPixel(image.get(), x, y);
            row[x] = gdi::MakePixel(red.eightBit(pixel), green.eightBit(pixel), blue.eightBit(pixel));
        }
    }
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

}  // namespace display

#endif  // POCKMARK_HAVE_X11
