#include "x11_desktop_grab.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_connection.h"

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
    ::Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display.get(), root, &attributes) || !attributes.visual) {
        error = "cannot read the X root window's size";
        return std::nullopt;
    }
    if (attributes.visual->c_class != TrueColor) {
        error = "the X screen is not true colour, so its desktop cannot be grabbed";
        return std::nullopt;
    }
    gdi::Surface picture(area.width(), area.height());
    gdi::Rect onRoot = area.intersected(gdi::Rect{0, 0, attributes.width, attributes.height});
    if (onRoot.empty())
        return picture;

    X11ErrorTrap trap(display.get());
    ImagePtr image(XGetImage(display.get(), root, onRoot.left, onRoot.top, static_cast<unsigned>(onRoot.width()),
                             static_cast<unsigned>(onRoot.height()), AllPlanes, ZPixmap));
    if (!image || trap.failed()) {
        error = "the X server would not give the desktop's pixels";
        return std::nullopt;
    }
    Channel red(image->red_mask ? image->red_mask : attributes.visual->red_mask);
    Channel green(image->green_mask ? image->green_mask : attributes.visual->green_mask);
    Channel blue(image->blue_mask ? image->blue_mask : attributes.visual->blue_mask);
    int offsetX = onRoot.left - area.left;
    int offsetY = onRoot.top - area.top;
    for (int y = 0; y < onRoot.height(); ++y) {
        gdi::Pixel* row = picture.row(y + offsetY) + offsetX;
        for (int x = 0; x < onRoot.width(); ++x) {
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
