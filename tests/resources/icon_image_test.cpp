// Decoding icon bitmaps: pixels and mask in the right places, and nothing but
// refusal for bitmaps that are cut short or malformed.
#include "gdi/icon_image.h"
#include "kernel/little_endian.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// An 8 x 2 icon bitmap: each pixel's palette index and mask bit given row by
// row from the top; the palette entry i is the colour (i, 2i, 3i).
std::vector<BYTE> Bitmap(int bits, const std::vector<unsigned>& indices, const std::vector<int>& mask)
{
    // The mask has no depth of its own, and at this width one row of it is a single byte, padded
    // to the four bytes of maskRow.
    const int width = 8;
    const int height = 2;
    const std::size_t colours = 1u << bits;
    // Colour rows are padded to whole 32-bit units: 8 pixels take 8, 32 or 64 bits at depths 1, 4
    // and 8, so a row is 4, 4 or 8 bytes.
    const std::size_t colourRow = (width * bits + 31) / 32 * 4;
    const std::size_t maskRow = 4;
    // The buffer must start zeroed, because the pixel loop only ORs bits in and the header fields
    // left unset, compression and colour count among them, must read as 0. At 4 bits the whole is
    // 40 + 64 + (4 + 4) * 2 = 120 bytes.
    std::vector<BYTE> dib(40 + colours * 4 + (colourRow + maskRow) * height, 0);
    kernel::StoreLittleDword(dib.data() + 0, 40);
    kernel::StoreLittleDword(dib.data() + 4, width);
    // The height field of an icon bitmap counts the colour rows and the mask rows together, so two
    // rows of picture are stored as 4.
    kernel::StoreLittleDword(dib.data() + 8, 2 * height);
    kernel::StoreLittleWord(dib.data() + 12, 1);
    kernel::StoreLittleWord(dib.data() + 14, static_cast<WORD>(bits));
    for (std::size_t i = 0; i < colours; ++i) {
        // The casts keep the low byte, so index 250 stores blue 238, green 244 and red 250. The
        // fourth byte of the entry stays 0.
        dib[40 + i * 4 + 0] = static_cast<BYTE>(3 * i);  // blue
        dib[40 + i * 4 + 1] = static_cast<BYTE>(2 * i);  // green
        dib[40 + i * 4 + 2] = static_cast<BYTE>(i);      // red
    }
    const std::size_t colourAt = 40 + colours * 4;
    const std::size_t maskAt = colourAt + colourRow * height;
    for (int y = 0; y < height; ++y) {
        // With two rows, y = 0 goes to stored row 1 and y = 1 to stored row 0. The mask below uses
        // the same order.
        std::size_t stored = static_cast<std::size_t>(height - 1 - y);  // bottom row first
        for (int x = 0; x < width; ++x) {
            unsigned index = indices[static_cast<std::size_t>(y * width + x)];
            std::size_t bit = static_cast<std::size_t>(x) * bits;
            // The leftmost pixel takes the highest bits of its byte: at 4 bits, x = 0 shifts by 4
            // and x = 1 by 0. An index must be below 1 << bits, or it would spill into its
            // neighbour's bits.
            dib[colourAt + stored * colourRow + bit / 8] |= static_cast<BYTE>(index << (8 - bits - bit % 8));
            if (mask[static_cast<std::size_t>(y * width + x)])
                dib[maskAt + stored * maskRow + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    return dib;
}

// The indices hold 16 entries, one for each pixel of the 8 x 2 picture, in the order Bitmap reads
// them.
struct DepthCase {
    int bits;
    std::vector<unsigned> indices;
};

// GoogleTest finds this overload by the argument's type and prints it in place of the raw bytes of
// the struct.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.bits << " bits per pixel"; }

// The order matters: the refusal tests below take kDepths[1] as their good 4-bit bitmap. That
// entry uses each of the 16 indices once.
const DepthCase kDepths[] = {
    {1, {1, 0, 0, 1, 1, 1, 0, 0, /**/ 0, 1, 0, 1, 0, 1, 0, 1}},
    {4, {0, 1, 2, 3, 4, 5, 6, 7, /**/ 15, 14, 13, 12, 11, 10, 9, 8}},
    {8, {0, 10, 20, 30, 40, 250, 255, 1, /**/ 128, 64, 32, 16, 8, 4, 2, 200}},
};

// A 1 marks a pixel that must come out clear. The rows become the bytes 0x81 and 0x66, so a mask
// read upside down fails the test.
const std::vector<int> kMask = {1, 0, 0, 0, 0, 0, 0, 1, /**/ 0, 1, 1, 0, 0, 1, 1, 0};

class IconDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(IconDepthTest, EveryPixelAndMaskBitLandsInItsPlace)
{
    const DepthCase& c = GetParam();
    // Decoding returns an optional, and the assertion on it must come before the first use of
    // icon.
    std::optional<gdi::IconImage> icon = gdi::DecodeIconImage(Bitmap(c.bits, c.indices, kMask));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width(), 8);
    ASSERT_EQ(icon->height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned i = c.indices[static_cast<std::size_t>(y * 8 + x)];
            // The expected colour is worked out from the index by the palette's rule, so a wrong
            // row order, bit order or swap of red and blue shows up here.
            EXPECT_EQ(icon->colour.pixel(x, y),
                      gdi::MakePixel(static_cast<int>(i), static_cast<int>(2 * i), static_cast<int>(3 * i)))
                << "pixel " << x << ", " << y;
            EXPECT_EQ(icon->clear(x, y), kMask[static_cast<std::size_t>(y * 8 + x)] != 0) << "mask " << x << ", " << y;
        }
    }
}

// The suffix turns the cases into 1bit, 4bit and 8bit. GoogleTest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Depths, IconDepthTest, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

TEST(IconImageRefusal, EveryShortenedBitmapIsRefused)
{
    std::vector<BYTE> whole = Bitmap(4, kDepths[1].indices, kMask);
    // The full 120 bytes must decode first, so that the refusals below can come only from the cut.
    ASSERT_TRUE(gdi::DecodeIconImage(whole));
    // The sizes run from 0 to 119, which puts cuts inside the header, the palette, the colour rows
    // and the mask.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(gdi::DecodeIconImage(cut)) << "cut to " << size << " bytes";
    }
}

// An apply function edits a good bitmap in place. The ones below change one header field and leave
// the length alone.
struct Malformation {
    const char* what;
    std::function<void(std::vector<BYTE>&)> apply;
};

void PrintTo(const Malformation& c, std::ostream* os) { *os << c.what; }

// The offsets are those of the 40-byte header that Bitmap writes. The negative sizes are -8 and -4
// as unsigned words, and a palette of 0xFFFFFFFF four-byte entries would wrap in 32-bit
// arithmetic. Height 8 means four rows, which need 40 + 64 + 4 * 8 = 136 bytes where 120 are
// present.
const Malformation kMalformations[] = {
    {"core header", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 0, 12); }},
    {"header larger than the bitmap", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 0, 0x10000); }},
    {"zero width", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 4, 0); }},
    {"negative width", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 4, 0xFFFFFFF8u); }},
    {"huge width", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 4, 0x7FFFFFFF); }},
    {"odd height", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 8, 3); }},
    {"top-down height", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 8, 0xFFFFFFFCu); }},
    {"two planes", [](std::vector<BYTE>& d) { kernel::StoreLittleWord(d.data() + 12, 2); }},
    {"24 bits per pixel", [](std::vector<BYTE>& d) { kernel::StoreLittleWord(d.data() + 14, 24); }},
    {"compressed", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 16, 2); }},
    {"more colours than the depth holds", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 32, 17); }},
    {"a palette of four thousand million", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 32, 0xFFFFFFFFu); }},
    {"taller than its data", [](std::vector<BYTE>& d) { kernel::StoreLittleDword(d.data() + 8, 8); }},
};

class IconMalformationTest : public ::testing::TestWithParam<Malformation> {};

TEST_P(IconMalformationTest, IsRefused)
{
    // A fresh bitmap is built for each case, so one malformation cannot hide another.
    std::vector<BYTE> dib = Bitmap(4, kDepths[1].indices, kMask);
    GetParam().apply(dib);
    EXPECT_FALSE(gdi::DecodeIconImage(dib)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Malformations, IconMalformationTest, ::testing::ValuesIn(kMalformations));

TEST(IconImageRefusal, IndexPastAShortPaletteShowsBlack)
{
    std::vector<BYTE> dib = Bitmap(4, kDepths[1].indices, kMask);
    kernel::StoreLittleDword(dib.data() + 32, 4);  // four colours: the palette ends early, the pixels move up
    // This keeps the header and the first four palette entries, 56 bytes. The next line skips the
    // full 64-byte palette and appends the 16 bytes of pixels and mask, giving 72.
    std::vector<BYTE> shorter(dib.begin(), dib.begin() + 40 + 16);
    shorter.insert(shorter.end(), dib.begin() + 40 + 64, dib.end());
    std::optional<gdi::IconImage> icon = gdi::DecodeIconImage(shorter);
    ASSERT_TRUE(icon);
    // The top row's indices equal x, so pixel 3 uses the last entry that remains and pixel 4 is
    // the first beyond it.
    EXPECT_EQ(icon->colour.pixel(3, 0), gdi::MakePixel(3, 6, 9));
    EXPECT_EQ(icon->colour.pixel(4, 0), 0u) << "index 4 is past the four colours";
}

}  // namespace
