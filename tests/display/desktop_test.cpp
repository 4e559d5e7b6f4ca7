/*
 * Checks the two ways to get a desktop picture: drawn for a given size, or loaded from a PNG file.
 * The drawn one is tested for its size, its repeatability and a few loose traits of its look, so
 * details of the drawing can change freely. The loaded one makes a full round trip: a generated
 * surface is written to a scratch folder, loaded for some screen size and compared pixel by pixel.
 */
#include "display/desktop.h"
#include "display/png.h"

#include "display_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace display_test {
namespace {

using display::DefaultDesktop;
using display::LoadDesktopPicture;

// GoogleTest finds the PrintTo below through the argument's type, so it has to stay in the same
// namespace as this struct.
struct Size {
    int width;
    int height;
};

// The case as the test's name shows it.
void PrintTo(const Size& c, std::ostream* os) { *os << c.width << "x" << c.height; }

// Besides common screens these include a single pixel and strips 7 pixels wide or high, where a
// window has next to no room.
const Size kSizes[] = {{1, 1}, {2, 3}, {40, 30}, {199, 150}, {320, 200}, {640, 480}, {1024, 768}, {1920, 1080},
                       {3000, 7}, {7, 3000}};

class DefaultDesktopTest : public testing::TestWithParam<Size> {};

TEST_P(DefaultDesktopTest, HasTheScreenSizeAndTheSamePixelsEveryTime)
{
    const auto [width, height] = GetParam();
    const gdi::Surface first = DefaultDesktop(width, height);
    EXPECT_EQ(first.width(), width);
    EXPECT_EQ(first.height(), height);
    EXPECT_EQ(first.pixels().size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The second picture is drawn afresh, so anything random or taken from the clock would fail
    // here.
    EXPECT_TRUE(first == DefaultDesktop(width, height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DefaultDesktopTest, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and needs each to be unique, hence the "x" between the
                             // numbers.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(DefaultDesktopLookTest, ShowsAWindowOnTheDesktopColour)
{
    for (const Size size : {Size{640, 480}, Size{1920, 1080}, Size{199, 150}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const gdi::Surface desktop = DefaultDesktop(size.width, size.height);
        std::map<gdi::Pixel, std::size_t> counts;
        for (gdi::Pixel p : desktop.pixels())
            ++counts[p];
        // The desktop colour shows at the corners, and a window with a
        // caption, icons and lettering covers a good part of the middle.
        const gdi::Pixel background = desktop.pixel(0, 0);
        EXPECT_EQ(desktop.pixel(size.width - 1, size.height - 1), background);
        EXPECT_GE(counts.size(), 6u);
        // Less than three quarters may be background: on 640 x 480, fewer than 230400 of the
        // 307200 pixels.
        EXPECT_LT(counts[background], desktop.pixels().size() * 3 / 4);
        EXPECT_NE(desktop.pixel(size.width / 2, size.height / 2), background);
    }
}

TEST(DefaultDesktopLookTest, EmptySizeGivesAnEmptyPicture)
{
    // One side of zero or less is enough to leave the picture without pixels, whatever the other
    // side is.
    for (const Size size : {Size{0, 0}, Size{0, 10}, Size{10, 0}, Size{-3, 5}}) {
        const gdi::Surface desktop = DefaultDesktop(size.width, size.height);
        EXPECT_TRUE(desktop.pixels().empty());
    }
}

struct PictureCase {
    const char* name;
    Size picture;
    Size screen;
};

// The case as the test's name shows it.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// "Wider" and "Taller" each mix both treatments: 50 x 10 on a 32 x 24 screen is cut at the right
// and filled up below, 10 x 40 the other way round.
const PictureCase kPictures[] = {
    {"SameSize", {32, 24}, {32, 24}},     {"Smaller", {10, 7}, {32, 24}},      {"Larger", {50, 40}, {32, 24}},
    {"Wider", {50, 10}, {32, 24}},        {"Taller", {10, 40}, {32, 24}},      {"OnePixelScreen", {5, 5}, {1, 1}},
};

class DesktopPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(DesktopPictureTest, ShownPixelForPixelFromTheTopLeft)
{
    const PictureCase& c = GetParam();
    ScratchFolder folder;
    const gdi::Surface picture = VariedSurface(c.picture.width, c.picture.height);
    std::string error;
    // An ASSERT, because without the file the rest of the test would say nothing about loading.
    ASSERT_TRUE(display::WritePng(folder.file("desk.png"), picture, error)) << error;

    std::optional<gdi::Surface> desktop =
        LoadDesktopPicture(folder.file("desk.png"), c.screen.width, c.screen.height, error);
    ASSERT_TRUE(desktop.has_value()) << error;
    ASSERT_EQ(desktop->width(), c.screen.width);
    ASSERT_EQ(desktop->height(), c.screen.height);
    for (int y = 0; y < c.screen.height; ++y)
        for (int x = 0; x < c.screen.width; ++x) {
            // The picture is neither scaled nor centred. In the "Smaller" case, 10 x 7, the pixel
            // at (9, 6) comes from the picture and the one at (10, 6) is 0.
            const bool covered = x < c.picture.width && y < c.picture.height;
            ASSERT_EQ(desktop->pixel(x, y), covered ? picture.pixel(x, y) : 0u) << "at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DesktopPictureTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(DesktopPictureErrorTest, BrokenPictureGivesAnError)
{
    ScratchFolder folder;
    const std::string path = folder.file("desk.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The text lacks the PNG signature, so the file exists and opens but cannot be decoded.
    std::fputs("GIF89a, not a PNG", file);
    std::fclose(file);
    std::string error;
    EXPECT_FALSE(LoadDesktopPicture(path, 64, 48, error).has_value());
    // The message has to name the file, so that a reader can tell which picture failed.
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace display_test
