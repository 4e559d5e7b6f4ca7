/*
 * Checks that PNG pictures of many formats are read as 0x00RRGGBB pixels, that written ones come
 * back unchanged, and that bad files give an error naming the path. For reading, WriteRawPng
 * builds the input with libpng directly, so a mistake shared by ReadPng and WritePng cannot hide.
 * FormatCases supplies the pictures with the pixels expected from them, and PngFormatTest runs
 * once for each. The PngBrokenTest cases start from a good file made in SetUp and mostly pass cut
 * or altered bytes to expectBroken. Files go into a scratch folder that belongs to the single
 * test.
 */
#include "display/png.h"

#include "display_fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::ReadPng;
using display::WritePng;
using gdi::MakePixel;
using gdi::Pixel;
using Bytes = std::vector<std::uint8_t>;

// A PNG as libpng stores it: rows of packed samples, big-endian at 16 bits.
struct RawPng {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    // Must have one entry per picture line, each with at least the packed bytes of that line:
    // width times channels times bit depth, rounded up to whole bytes. libpng is not told the
    // sizes and would read past a shorter row.
    std::vector<Bytes> rows;
    // Left empty for pictures without a palette; no PLTE chunk is written then.
    std::vector<png_color> palette;
    Bytes paletteAlpha;                       // tRNS of a palette picture
    std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
    bool interlaced = false;
    // The file gamma for a gAMA chunk, which is left out when this is not set.
    std::optional<double> gamma;
};

// Writes the picture with libpng itself, as another program would.
void WriteRawPng(const std::string& path, const RawPng& raw)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Filled before setjmp and not changed afterwards. A jump back from libpng runs no
    // destructors, and a local changed after setjmp could have an indeterminate value.
    std::vector<png_bytep> rows;
    for (const Bytes& row : raw.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    // Returns zero when first called. An error in a libpng call below jumps back here with a
    // nonzero value, and the cleanup then runs before the failure is reported.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng could not write the test picture";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The optional chunks must be set before png_write_info, which writes them ahead of the image
    // data.
    if (!raw.palette.empty())
        png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()), nullptr);
    // With a grey or RGB picture, tRNS holds one colour and no alpha list, hence the null pointer
    // and the zero count.
    if (raw.transparent)
        png_set_tRNS(png, info, nullptr, 0, &*raw.transparent);
    if (raw.gamma)
        png_set_gAMA(png, info, *raw.gamma);
    png_write_info(png, info);
    // Also runs the seven Adam7 passes for an interlaced picture, so the rows are given whole in
    // either case.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators do not skip whitespace bytes, as formatted reading would. A file
    // that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Opening truncates, so a path can be used again without old bytes remaining behind shorter
    // contents.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<Pixel> PixelsOf(const gdi::Surface& surface) { return surface.pixels(); }

// A grey picture uses only the first value and an RGB picture only the other three, so callers
// pass zero for the rest.
png_color_16 Colour16(png_uint_16 grey, png_uint_16 red, png_uint_16 green, png_uint_16 blue)
{
    png_color_16 colour{};
    colour.gray = grey;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    return colour;
}

// --- Every colour type and bit depth becomes 0x00RRGGBB.

struct FormatCase {
    const char* name;
    RawPng raw;
    std::vector<Pixel> pixels;  // row by row
};

// The case as the test's name shows it.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Rows may be left out and added later, as the interlaced test does.
RawPng Picture(int width, int height, int colourType, int bitDepth, std::vector<Bytes> rows = {})
{
    RawPng raw;
    raw.width = width;
    raw.height = height;
    raw.colourType = colourType;
    raw.bitDepth = bitDepth;
    raw.rows = std::move(rows);
    return raw;
}

// The width counts pixels while the row counts packed bytes: four pixels at one bit fit in a
// single byte.
RawPng Grey(int width, int bitDepth, Bytes row)
{
    return Picture(width, 1, PNG_COLOR_TYPE_GRAY, bitDepth, {std::move(row)});
}

const Pixel kWhite = MakePixel(255, 255, 255);

std::vector<FormatCase> FormatCases()
{
    // Small samples fill a byte from the high bits down and are stretched to the full range: 01 at
    // two bits becomes 0x55, and 8 at four bits becomes 0x88. The 16-bit samples repeat their
    // byte, so scaling and dropping the low byte agree. Alpha is blended over black: 255, 0, 128
    // at alpha 128 gives 0x80, 0x00, 0x40.
    std::vector<FormatCase> cases = {
        {"Grey1", Grey(4, 1, {0b1010'0000}), {kWhite, 0, kWhite, 0}},
        {"Grey2", Grey(4, 2, {0b00'01'10'11}), {0, 0x555555, 0xAAAAAA, kWhite}},
        {"Grey4", Grey(2, 4, {0x8F}), {0x888888, kWhite}},
        {"Grey8", Grey(3, 8, {0x00, 0x12, 0xFF}), {0, 0x121212, kWhite}},
        {"Grey16", Grey(2, 16, {0xAB, 0xAB, 0x12, 0x12}), {0xABABAB, 0x121212}},
        {"GreyAlphaOverBlack",
         Picture(3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{0x80, 0xFF, 0xFF, 0x00, 0xFF, 0x80}}),
         {0x808080, 0, 0x808080}},
        {"Rgb8", Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 250, 128, 7}}), {0x010203, 0xFA8007}},
        {"Rgb16", Picture(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x12, 0x34, 0x34, 0x56, 0x56}}), {0x123456}},
        {"RgbaOverBlack",
         Picture(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 255, 200, 100, 50, 0, 255, 0, 128, 128}}),
         {0x010203, 0, 0x800040}},
        {"Rgba16",
         Picture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                 {{0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}}),
         {0x123456, 0}},
        {"TwoRows", Picture(1, 2, PNG_COLOR_TYPE_RGB, 8, {{9, 8, 7}, {6, 5, 4}}), {0x090807, 0x060504}},
    };

    // The neighbouring value 0x41 must stay visible, which shows that the transparent value is
    // matched exactly.
    FormatCase greyKey{"GreyTransparentValue", Grey(2, 8, {0x40, 0x41}), {0, 0x414141}};
    greyKey.raw.transparent = Colour16(0x40, 0, 0, 0);
    cases.push_back(greyKey);

    // The second pixel differs from the transparent colour by one in blue only, so all three
    // channels have to be compared.
    FormatCase rgbKey{"RgbTransparentColour", Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 10, 20, 31}}),
                      {0, 0x0A141F}};
    rgbKey.raw.transparent = Colour16(0, 10, 20, 30);
    cases.push_back(rgbKey);

    // The byte holds the indices 3, 2, 1, 0 from its high bits down, so the pixels come out in
    // reverse palette order.
    FormatCase palette{"Palette2", Picture(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0b11'10'01'00}}),
                       {0x102030, 0x0000FF, 0x00FF00, 0xFF0000}};
    palette.raw.palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0x10, 0x20, 0x30}};
    cases.push_back(palette);

    // The alpha list is shorter than the palette. Entry 1 is fully transparent and turns black,
    // while entry 2 has no alpha and counts as opaque.
    FormatCase paletteAlpha{"Palette8WithTransparency", Picture(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2}}),
                            {0xFF0000, 0, 0x0000FF}};
    paletteAlpha.raw.palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
    paletteAlpha.raw.paletteAlpha = {0xFF, 0x00};
    cases.push_back(paletteAlpha);

    // The samples must come back as stored although the file has a gAMA chunk: 30, 60, 90 is
    // 0x1E3C5A.
    FormatCase gamma{"GammaIsNotApplied", Picture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{30, 60, 90, 255, 1, 2, 3, 255}}),
                     {0x1E3C5A, 0x010203}};
    gamma.raw.gamma = 1 / 2.2;
    cases.push_back(gamma);
    return cases;
}

class PngFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PngFormatTest, ReadsAsRgbPixels)
{
    ScratchFolder folder;
    const std::string path = folder.file("picture.png");
    WriteRawPng(path, GetParam().raw);
    std::string error;
    std::optional<gdi::Surface> picture = ReadPng(path, error);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(picture.has_value()) << error;
    EXPECT_EQ(picture->width(), GetParam().raw.width);
    EXPECT_EQ(picture->height(), GetParam().raw.height);
    EXPECT_EQ(PixelsOf(*picture), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, PngFormatTest, testing::ValuesIn(FormatCases()),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(PngReadTest, InterlacedPictureReadsExactly)
{
    ScratchFolder folder;
    // Neither side is a multiple of eight, so the 8 by 8 Adam7 pattern is cut off at the right and
    // bottom edges.
    const gdi::Surface expected = VariedSurface(11, 9);
    RawPng raw = Picture(11, 9, PNG_COLOR_TYPE_RGB, 8);
    raw.interlaced = true;
    for (int y = 0; y < expected.height(); ++y) {
        Bytes row;
        for (int x = 0; x < expected.width(); ++x)
            for (int shift : {16, 8, 0})
                row.push_back(static_cast<std::uint8_t>(expected.pixel(x, y) >> shift));
        raw.rows.push_back(row);
    }
    WriteRawPng(folder.file("adam7.png"), raw);
    std::string error;
    std::optional<gdi::Surface> picture = ReadPng(folder.file("adam7.png"), error);
    ASSERT_TRUE(picture.has_value()) << error;
    EXPECT_TRUE(*picture == expected);
}

// --- Writing.

TEST(PngWriteTest, RoundTripKeepsEveryPixel)
{
    ScratchFolder folder;
    // Covers a single pixel, a single column, and widths whose three-byte pixels do not fill a
    // multiple of four bytes, such as 37 with 111.
    const std::pair<int, int> sizes[] = {{37, 23}, {1, 1}, {1, 40}, {300, 2}};
    for (const auto& [width, height] : sizes) {
        const gdi::Surface surface = VariedSurface(width, height);
        const std::string path = folder.file("round-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        std::string error;
        ASSERT_TRUE(WritePng(path, surface, error)) << error;
        std::optional<gdi::Surface> back = ReadPng(path, error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_TRUE(*back == surface) << width << "x" << height;
    }
}

TEST(PngWriteTest, WritesEightBitRgb)
{
    ScratchFolder folder;
    const std::string path = folder.file("shot.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, VariedSurface(5, 3), error)) << error;
    const Bytes bytes = ReadBytes(path);
    // The highest index read below is 25. The signature takes 8 bytes and the chunk's length and
    // type take 8 more, so the width starts at 16.
    ASSERT_GE(bytes.size(), 26u);
    // The IHDR chunk follows the signature: width, height, bit depth, colour type.
    const auto be32 = [&](std::size_t at) {
        // The bytes are promoted to int before shifting, which suits values below 2^31 such as
        // these small sizes.
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 5);
    EXPECT_EQ(be32(20), 3);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);
}

TEST(PngWriteTest, FailureSaysWhyAndLeavesNoFile)
{
    ScratchFolder folder;
    std::string error;
    const std::string intoMissingFolder = folder.file("missing/shot.png");
    EXPECT_FALSE(WritePng(intoMissingFolder, VariedSurface(2, 2), error));
    EXPECT_NE(error.find(intoMissingFolder), std::string::npos) << error;

    const std::string empty = folder.file("empty.png");
    // Without this, the message of the first failure would satisfy the check that the second one
    // gives a reason.
    error.clear();
    // A picture with no columns cannot be a PNG, and the refusal must not leave an empty or
    // partial file at the path.
    EXPECT_FALSE(WritePng(empty, gdi::Surface(0, 4), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(empty));
}

// --- Files that are not good PNGs.

class PngBrokenTest : public testing::Test {
protected:
    // Runs anew before each test of the fixture, and a fatal failure here keeps the test body from
    // running on empty bytes.
    void SetUp() override
    {
        ASSERT_TRUE(WritePng(folder.file("good.png"), VariedSurface(40, 30), error)) << error;
        good = ReadBytes(folder.file("good.png"));
    }

    // Reads the bytes as a PNG and expects an error naming the file.
    void expectBroken(const Bytes& bytes, const std::string& what)
    {
        const std::string path = folder.file("broken.png");
        WriteBytes(path, bytes);
        error.clear();
        EXPECT_FALSE(ReadPng(path, error).has_value());
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix without scanning the message.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(what), std::string::npos) << error;
    }

    ScratchFolder folder;
    std::string error;
    // The complete bytes of a valid picture; tests copy or cut them and leave the member
    // unchanged.
    Bytes good;
};

TEST_F(PngBrokenTest, FileThatIsNotAPng)
{
    const std::string text = "hello, this is not a picture at all";
    expectBroken(Bytes(text.begin(), text.end()), "not a PNG picture");
    expectBroken(Bytes{}, "not a PNG picture");
    // Five bytes are less than the eight-byte signature, so even the start of a real PNG counts as
    // no picture.
    expectBroken(Bytes(good.begin(), good.begin() + 5), "not a PNG picture");
}

TEST_F(PngBrokenTest, TruncatedPng)
{
    // The lengths end after the signature, inside IHDR, right after IHDR, halfway, and one byte
    // short of the end. With the signature whole, the message changes from the one for files that
    // are no PNG.
    for (std::size_t length : {std::size_t{8}, std::size_t{20}, std::size_t{33}, good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(testing::Message() << "first " << length << " of " << good.size() << " bytes");
        expectBroken(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), "cannot read the PNG");
    }
}

TEST_F(PngBrokenTest, DamagedImageData)
{
    Bytes damaged = good;
    // XOR with a nonzero value is certain to change the byte, whatever it was.
    damaged[damaged.size() / 2] ^= 0x5A;
    expectBroken(damaged, "cannot read the PNG");
}

TEST_F(PngBrokenTest, PictureTooLarge)
{
    // Just one pixel over the width limit and a single row high, so the side length is what must
    // be refused, not the total size. At 8-bit grey a pixel is one byte, so the row has as many
    // bytes as the width.
    WriteRawPng(folder.file("wide.png"), Grey(display::kMaxPngSide + 1, 8, Bytes(display::kMaxPngSide + 1, 0x33)));
    expectBroken(ReadBytes(folder.file("wide.png")), "cannot read the PNG");
}

TEST_F(PngBrokenTest, MissingFile)
{
    const std::string path = folder.file("absent.png");
    // Calls ReadPng directly because expectBroken would first create the file.
    EXPECT_FALSE(ReadPng(path, error).has_value());
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace display_test
