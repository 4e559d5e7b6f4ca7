// How large configuration windows are drawn on a dense screen: each pixel of
// the emulated screen becomes a square of scale x scale real pixels, so that
// the dialogs keep their look and are as large as at 96 dpi. The saver's own
// window is never scaled.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace display {

constexpr int kLargestScale = 8;

// The whole scale for a density: 1 below 144 dpi, 2 at 192, 3 at 288, ...
int ScaleForDpi(double dpi);
// The density that X resources (the text of the RESOURCE_MANAGER property)
// give as Xft.dpi, if they give one.
std::optional<double> XftDpi(std::string_view resources);
// A scale such as "2" from 1 to kLargestScale; nothing otherwise.
std::optional<int> ParseScale(std::string_view text);

// The scale for the X display from Xft.dpi, else from the screen's physical
// size; 1 when neither says.
int DesktopScale();

}  // namespace display
