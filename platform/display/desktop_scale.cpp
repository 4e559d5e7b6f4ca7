/*
 * Turns the density of the screen into a whole scale. DesktopScale gets the density from
 * DisplayDpi and hands it to ScaleForDpi; with no density, as in a build without
 * POCKMARK_HAVE_X11, the scale is 1. ParseScale stands apart and reads a scale given as text.
 * Nothing is cached, so each DesktopScale call asks the display again.
 */
#include "desktop_scale.h"

#include "../kernel/ini_line.h"

#include <charconv>
#include <cmath>

#ifdef POCKMARK_HAVE_X11
#include "x11_connection.h"
#endif

namespace display {

namespace {

constexpr double kPlainDpi = 96.0;

// The density the X display gives: Xft.dpi, else its size in pixels and millimetres.
std::optional<double> DisplayDpi()
{
#ifdef POCKMARK_HAVE_X11
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    int screen = DefaultScreen(display.get());
    if (const char* resources = XResourceManagerString(display.get()))
        if (std::optional<double> dpi = XftDpi(resources))
            return dpi;
    int millimetres = DisplayWidthMM(display.get(), screen);
    // 3840 pixels over 600 mm give about 162.6 dpi, which ScaleForDpi rounds to 2.
    if (millimetres > 0)
        return DisplayWidth(display.get(), screen) * 25.4 / millimetres;
#endif
    return std::nullopt;
}

}  // namespace

int ScaleForDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi < kPlainDpi * 1.5)
        return 1;
    // 240 dpi is 2.5 and rounds up to 3; 960 dpi would be 10 and is held at 8.
    return std::min(kLargestScale, static_cast<int>(std::lround(dpi / kPlainDpi)));
}

std::optional<double> XftDpi(std::string_view resources)
{
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0 and repeat it forever.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || kernel::ini::Trim(line.substr(0, colon)) != "Xft.dpi")
            continue;
        std::string_view value = kernel::ini::Trim(line.substr(colon + 1));
        double dpi = 0;
        auto [last, failure] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (failure == std::errc() && last == value.data() + value.size() && std::isfinite(dpi) && dpi > 0)
            return dpi;
        // The first Xft.dpi line decides: a malformed value ends the search, and DisplayDpi turns
        // to the physical size.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> ParseScale(std::string_view text)
{
    int scale = 0;
    auto [last, failure] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // The whole text must be the number, so "2x" fails, as do "0" and "9".
    if (text.empty() || failure != std::errc() || last != text.data() + text.size() || scale < 1 ||
        scale > kLargestScale)
        return std::nullopt;
    return scale;
}

int DesktopScale()
{
    std::optional<double> dpi = DisplayDpi();
    return dpi ? ScaleForDpi(*dpi) : 1;
}

}  // namespace display
