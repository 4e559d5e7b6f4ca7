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

// Where the parts of an icon's image lie in its bytes, and their sizes.
struct IconLayout {
    int width = 0;
    int height = 0;  // of the colour image, which is also the mask's
    WORD bits = 0;
    std::size_t paletteSize = 0;
    std::size_t colourRow = 0;
    std::size_t maskRow = 0;
    std::size_t paletteAt = 0;
    std::size_t colourAt = 0;
    std::size_t maskAt = 0;
};

// Reads the header; nothing when it is malformed or the parts run past the end.
std::optional<IconLayout> ReadLayout(std::span<const BYTE> dib)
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
    IconLayout layout;
    layout.paletteSize = coloursUsed ? coloursUsed : 1u << bits;
    if (layout.paletteSize > (1u << bits))
        return std::nullopt;

    layout.width = width;
    layout.height = bothHeights / 2;
    layout.bits = bits;
    layout.colourRow = RowBytes(static_cast<std::size_t>(width), bits);
    layout.maskRow = RowBytes(static_cast<std::size_t>(width), 1);
    layout.paletteAt = headerSize;
    layout.colourAt = layout.paletteAt + layout.paletteSize * 4;
    layout.maskAt = layout.colourAt + layout.colourRow * static_cast<std::size_t>(layout.height);
    if (layout.maskAt + layout.maskRow * static_cast<std::size_t>(layout.height) > dib.size())
        return std::nullopt;
    return layout;
}

}  // namespace

std::optional<IconImage> DecodeIconImage(std::span<const BYTE> dib)
{
    std::optional<IconLayout> layout = ReadLayout(dib);
    if (!layout)
        return std::nullopt;
    const int width = layout->width;
    const int height = layout->height;
    IconImage image{gdi::Surface(width, height), std::vector<bool>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up.
        std::size_t stored = static_cast<std::size_t>(height - 1 - y);
        const BYTE* colours = dib.data() + layout->colourAt + stored * layout->colourRow;
        const BYTE* mask = dib.data() + layout->maskAt + stored * layout->maskRow;
        for (int x = 0; x < width; ++x) {
            unsigned index = PixelValue(colours, x, layout->bits);
            // An index past the palette is malformed; it shows as black rather than fail the icon.
            gdi::Pixel pixel = 0;
            if (index < layout->paletteSize) {
                const BYTE* entry = dib.data() + layout->paletteAt + index * 4;  // blue, green, red, unused
                pixel = gdi::MakePixel(entry[2], entry[1], entry[0]);
            }
            image.colour.setPixel(x, y, pixel);
            image.transparent[static_cast<std::size_t>(y) * width + x] = PixelValue(mask, x, 1) != 0;
        }
    }
    return image;
}

}  // namespace gdi
