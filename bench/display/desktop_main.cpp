// The desktop side of scripts/measure-display.sh:
//
//   pockmark-desktop set           puts the measuring picture on the root window
//   pockmark-desktop window        maps a window over the whole screen for a
//                                  hack's -window-id, prints its id, and keeps
//                                  it until it is killed
//   pockmark-desktop check [PNG]   whether the screen shows a hack's work on
//                                  the picture: prints the share of pixels
//                                  changed, of those moved from elsewhere in
//                                  it and of pixels in the picture's
//                                  colours, exits 1 when it does not; PNG
//                                  takes the screenshot
#include "picture.h"
#include "x_screen.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void FillPicture(measure::SharedImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x)
            row[x] = measure::DesktopPixel(x, y);
    }
}

int Set(const measure::Connection& connection)
{
    Display* display = connection.get();
    measure::SharedImage image(connection, connection.width(), connection.height());
    FillPicture(image);
    const Pixmap picture = XCreatePixmap(display, connection.root(), static_cast<unsigned>(image.width()),
                                         static_cast<unsigned>(image.height()), static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    GC gc = XCreateGC(display, picture, 0, nullptr);
    XShmPutImage(display, picture, gc, image.get(), 0, 0, 0, 0, static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height()), False);
    XFreeGC(display, gc);
    XSetWindowBackgroundPixmap(display, connection.root(), picture);
    XClearWindow(display, connection.root());
    // The root keeps the pixmap after this client has gone.
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    return 0;
}

int Cover(const measure::Connection& connection)
{
    measure::ScreenWindow window(connection);
    XMapRaised(connection.get(), window.get());
    XSync(connection.get(), False);
    std::printf("0x%lx\n", window.get());
    std::fflush(stdout);
    pause();
    return 0;
}

void WritePng(const measure::SharedImage& image, const char* path)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()) * 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t pixel = image.row(y)[x];
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)});
        }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot write ") + path + ": " + png.message);
}

int Check(const measure::Connection& connection, const char* png)
{
    measure::SharedImage image(connection, connection.width(), connection.height());
    image.read(connection.root());
    const measure::Judgement judgement = measure::Judge(image.row(0), image.width(), image.height(),
                                                         static_cast<size_t>(image.get()->bytes_per_line) / 4);
    if (png)
        WritePng(image, png);
    std::printf("changed %.1f%%, moved %.2f%%, picture-coloured %.1f%%\n", 100 * judgement.changed, 100 * judgement.moved,
                100 * judgement.fromPicture);
    return judgement.drew ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command != "set" && command != "window" && command != "check") {
        std::fprintf(stderr, "usage: pockmark-desktop set | window | check [PNG]\n");
        return 2;
    }
    try {
        const measure::Connection connection;
        if (command == "set")
            return Set(connection);
        if (command == "window")
            return Cover(connection);
        return Check(connection, argc > 2 ? argv[2] : nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pockmark-desktop: %s\n", error.what());
        return 2;
    }
}
