#include "icon_image.h"

#include "../kernel/little_endian.h"

namespace gdi {

namespace {

constexpr std::size_t kHeaderSize = 40;
constexpr long kLargestSide = 256;

// Rows of a bitmap are padded to whole 32-bit words.
std::size_t RowBytes(std::size_t width, std::size_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Pixel x of a row of 1, 4 or 8 bits per pixel, leftmost pixel in the high bits.
unsigned PixelValue(const BYTE* row, int x, unsigned bits)
{
    unsigned perByte = 8 / bits;
    unsigned shift = (perByte - 1 - static_cast<unsigned>(x) % perByte) * bits;
    return (row[static_cast<unsigned>(x) / perByte] >> shift) & ((1u << bits) - 1);
}

}  // namespace

std::optional<IconImage> DecodeIconImage(std::span<const BYTE> dib)
{
    if (dib.size() < kHeaderSize)
        return std::nullopt;
    DWORD headerSize = kernel::ReadLittleDword(dib.data() + 0);
    auto width = static_cast<std::int32_t>(kernel::ReadLittleDword(dib.data() + 4));
    auto bothHeights = static_cast<std::int32_t>(kernel::ReadLittleDword(dib.data() + 8));  // the colour image and the mask
    WORD planes = kernel::ReadLittleWord(dib.data() + 12);
    WORD bits = kernel::ReadLittleWord(dib.data() + 14);
    DWORD compression = kernel::ReadLittleDword(dib.data() + 16);
    DWORD coloursUsed = kernel::ReadLittleDword(dib.data() + 32);
    if (headerSize < kHeaderSize || headerSize > dib.size() || planes != 1 || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8)
        return std::nullopt;
    if (width < 1 || width > kLargestSide || bothHeights < 2 || bothHeights > 2 * kLargestSide || bothHeights % 2)
        return std::nullopt;
    const std::size_t paletteSize = coloursUsed ? coloursUsed : 1u << bits;
    if (paletteSize > (1u << bits))
        return std::nullopt;

    const int height = bothHeights / 2;
    const std::size_t colourRow = RowBytes(static_cast<std::size_t>(width), bits);
    const std::size_t maskRow = RowBytes(static_cast<std::size_t>(width), 1);
    const std::size_t paletteAt = headerSize;
    const std::size_t colourAt = paletteAt + paletteSize * 4;
    const std::size_t maskAt = colourAt + colourRow * static_cast<std::size_t>(height);
    if (maskAt + maskRow * static_cast<std::size_t>(height) > dib.size())
        return std::nullopt;

    IconImage image{gdi::Surface(width, height), std::vector<bool>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up.
        std::size_t stored = static_cast<std::size_t>(height - 1 - y);
        const BYTE* colours = dib.data() + colourAt + stored * colourRow;
        const BYTE* mask = dib.data() + maskAt + stored * maskRow;
        for (int x = 0; x < width; ++x) {
            unsigned index = PixelValue(colours, x, bits);
            // An index past the palette is malformed; it shows as black rather than fail the icon.
            gdi::Pixel pixel = 0;
            if (index < paletteSize) {
                const BYTE* entry = dib.data() + paletteAt + index * 4;  // blue, green, red, unused
                pixel = gdi::MakePixel(entry[2], entry[1], entry[0]);
            }
            image.colour.setPixel(x, y, pixel);
            image.transparent[static_cast<std::size_t>(y) * width + x] = PixelValue(mask, x, 1) != 0;
        }
    }
    return image;
}

}  // namespace gdi
