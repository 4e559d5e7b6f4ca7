// Screen copies in the formats a compositor announces, as the screen's pixels.
#if defined(POCKMARK_HAVE_WAYLAND)

#include "display/wayland_capture.h"

#include <gtest/gtest.h>

#include <wayland-client-protocol.h>

#include <vector>

namespace {

struct FormatCase {
    const char* label;
    std::uint32_t format;
    std::vector<std::uint8_t> bytes;  // two pixels, as they lie in memory
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

class CapturedRow : public ::testing::TestWithParam<FormatCase> {};

// Every format gives red 0x11 green 0x22 blue 0x33, then red 0xA1 green 0xB2 blue 0xC3.
TEST_P(CapturedRow, GivesTheColoursOfItsPixels)
{
    const FormatCase& c = GetParam();
    ASSERT_TRUE(display::CaptureFormatKnown(c.format));
    gdi::Pixel row[2] = {};
    display::ConvertCapturedRow(c.bytes.data(), c.format, 2, row);
    EXPECT_EQ(row[0], gdi::MakePixel(0x11, 0x22, 0x33));
    EXPECT_EQ(row[1], gdi::MakePixel(0xA1, 0xB2, 0xC3));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CapturedRow,
    ::testing::Values(FormatCase{"Xrgb", WL_SHM_FORMAT_XRGB8888, {0x33, 0x22, 0x11, 0x00, 0xC3, 0xB2, 0xA1, 0x00}},
                      FormatCase{"Argb", WL_SHM_FORMAT_ARGB8888, {0x33, 0x22, 0x11, 0xFF, 0xC3, 0xB2, 0xA1, 0x80}},
                      FormatCase{"Xbgr", WL_SHM_FORMAT_XBGR8888, {0x11, 0x22, 0x33, 0x00, 0xA1, 0xB2, 0xC3, 0x00}},
                      FormatCase{"Abgr", WL_SHM_FORMAT_ABGR8888, {0x11, 0x22, 0x33, 0xFF, 0xA1, 0xB2, 0xC3, 0x7F}},
                      FormatCase{"Rgb", WL_SHM_FORMAT_RGB888, {0x33, 0x22, 0x11, 0xC3, 0xB2, 0xA1}},
                      FormatCase{"Bgr", WL_SHM_FORMAT_BGR888, {0x11, 0x22, 0x33, 0xA1, 0xB2, 0xC3}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CapturedFormat, OthersAreNotRead)
{
    EXPECT_FALSE(display::CaptureFormatKnown(WL_SHM_FORMAT_RGB565));
    EXPECT_FALSE(display::CaptureFormatKnown(WL_SHM_FORMAT_XRGB2101010));
}

}  // namespace

#endif
