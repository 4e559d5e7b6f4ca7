// The scale of configuration windows: from the density the X resources or
// the screen give, or POCKMARK_SCALE.
#include "display/desktop_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopScale, IsTheWholeMultipleOf96DotsPerInch)
{
    // The scale is dpi / 96 rounded to the nearest whole number, halves upwards: 143 / 96 is 1.49
    // and gives 1, 144 / 96 is 1.5 and gives 2. Results are held between 1 and kLargestScale, so 0
    // dpi still gives 1.
    const std::pair<double, int> cases[] = {{96, 1}, {100, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2},
                                            {240, 3}, {288, 3}, {384, 4}, {5000, display::kLargestScale}, {0, 1}};
    for (auto [dpi, scale] : cases)
        EXPECT_EQ(display::ScaleForDpi(dpi), scale) << dpi << " dpi";
}

TEST(DesktopScale, ReadsXftDpiFromTheResources)
{
    // The resource name has to match in full, so neither Xft.dpis nor *dpi counts. Blanks around
    // the name and the value are allowed.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xcursor.size:\t24\nXft.dpi: 144.5\nXft.antialias:\t1\n", 144.5},
        {"  Xft.dpi  :  120  ", 120.0},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpis:\t192\n*dpi:\t192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (auto [resources, dpi] : cases)
        EXPECT_EQ(display::XftDpi(resources), dpi) << resources;
}

TEST(DesktopScale, TakesAWholeNumberFromOneToTheLargestByHand)
{
    EXPECT_EQ(display::ParseScale("1"), 1);
    EXPECT_EQ(display::ParseScale("2"), 2);
    EXPECT_EQ(display::ParseScale(std::to_string(display::kLargestScale)), display::kLargestScale);
    // The whole text has to be the number, without blanks or a tail. The "9" holds only while
    // kLargestScale is below 9.
    for (const char* bad : {"0", "-1", "1.5", "2x", "", " 2", "9"})
        EXPECT_EQ(display::ParseScale(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
