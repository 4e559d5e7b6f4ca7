// Icon 100: a group of one image, a 744-byte 32 x 32 bitmap in 16 colours.
#include "gdi/icon_image.h"
#include "kernel/little_endian.h"
#include "resource_module.h"

#include <gtest/gtest.h>

namespace {

// The module must be running while its data is read, because ResourceModule::Data searches
// whichever module is set. Holding it as a member covers the whole body of a test.
class IconResourceTest : public ::testing::Test {
protected:
    std::span<const BYTE> Group() const { return ResourceModule::Data(RT_GROUP_ICON, MAKEINTRESOURCE(100)); }

    ResourceModule module_;
};

TEST_F(IconResourceTest, GroupNamesOneImageOf32By32In16Colours)
{
    std::span<const BYTE> group = Group();
    // A group is a 6-byte header and one 14-byte entry per image. The assertion stops the test
    // before the reads below could run past the end.
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(kernel::ReadLittleWord(group.data()), 0);
    EXPECT_EQ(kernel::ReadLittleWord(group.data() + 2), 1) << "an icon, not a cursor";
    EXPECT_EQ(kernel::ReadLittleWord(group.data() + 4), 1) << "images";
    EXPECT_EQ(group[6], 32);
    EXPECT_EQ(group[7], 32);
    EXPECT_EQ(group[8], 16) << "colours";
    EXPECT_EQ(kernel::ReadLittleWord(group.data() + 10), 1) << "planes";
    EXPECT_EQ(kernel::ReadLittleWord(group.data() + 12), 4) << "bits per pixel";
    // The size follows from the format: 40 for the header, 64 for 16 palette entries, 32 * 16 for
    // the colour rows and 32 * 4 for the mask make 744.
    EXPECT_EQ(kernel::ReadLittleDword(group.data() + 14), 744u);
    EXPECT_EQ(kernel::ReadLittleWord(group.data() + 18), 1) << "image id";
}

TEST_F(IconResourceTest, ImageIsTheBitmapTheGroupDescribes)
{
    std::span<const BYTE> group = Group();
    ASSERT_EQ(group.size(), 20u);
    // The image is looked up by the id stored in the group, so the test follows the same link from
    // group to image that the directory entry describes.
    std::span<const BYTE> image = ResourceModule::Data(RT_ICON, MAKEINTRESOURCE(kernel::ReadLittleWord(group.data() + 18)));
    ASSERT_EQ(image.size(), kernel::ReadLittleDword(group.data() + 14));
    EXPECT_EQ(kernel::ReadLittleDword(image.data()), 40u) << "header size";
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 4), 32u) << "width";
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 8), 64u) << "height of colour image and mask";
    EXPECT_EQ(kernel::ReadLittleWord(image.data() + 14), 4) << "bits per pixel";
}

TEST_F(IconResourceTest, ImageDecodesTo32By32WithAMask)
{
    std::optional<gdi::IconImage> icon = gdi::DecodeIconImage(ResourceModule::Data(RT_ICON, MAKEINTRESOURCE(1)));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 32);
    EXPECT_EQ(icon->height(), 32);
    std::size_t clear = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            clear += icon->clear(x, y) ? 1 : 0;
    }
    EXPECT_GT(clear, 0u) << "the corners are rounded off";
    // The limit is 256 of the 1024 pixels. Together with the line above it rejects a mask that is
    // empty, full or inverted.
    EXPECT_LT(clear, 32u * 32u / 4) << "most of the icon is picture";
    EXPECT_TRUE(icon->clear(0, 0));
    EXPECT_FALSE(icon->clear(16, 16));
}

}  // namespace
