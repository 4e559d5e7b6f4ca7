#include "ico_file.h"

#include "kernel/little_endian.h"

namespace icon {

namespace {

constexpr std::size_t kDirectoryBytes = 6 + 16;
constexpr int kColourRowBytes = kSize / 2;  // two pixels a byte, already a multiple of 4
constexpr int kMaskRowBytes = 4;            // 32 bits, a multiple of 4

}  // namespace

std::vector<std::uint8_t> EncodeIcoFile(const Picture& picture)
{
    std::vector<std::uint8_t> out;
    // Directory: reserved, type 1 (icon), one image.
    kernel::AppendLittleWord(out, 0);
    kernel::AppendLittleWord(out, 1);
    kernel::AppendLittleWord(out, 1);
    // Its entry: size, colours, reserved, planes, bits per pixel, bytes, offset.
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(16);
    out.push_back(0);
    kernel::AppendLittleWord(out, 1);
    kernel::AppendLittleWord(out, 4);
    kernel::AppendLittleDword(out, kImageBytes);
    kernel::AppendLittleDword(out, kDirectoryBytes);

    // The bitmap's header; its height counts the colour image and the mask.
    kernel::AppendLittleDword(out, 40);
    kernel::AppendLittleDword(out, kSize);
    kernel::AppendLittleDword(out, 2 * kSize);
    kernel::AppendLittleWord(out, 1);
    kernel::AppendLittleWord(out, 4);
    kernel::AppendLittleDword(out, 0);  // uncompressed
    kernel::AppendLittleDword(out, (kColourRowBytes + kMaskRowBytes) * kSize);
    for (int i = 0; i < 4; ++i)
        kernel::AppendLittleDword(out, 0);  // resolution, colours used and important: the defaults

    for (const Rgb& colour : kPalette) {
        out.push_back(colour.b);
        out.push_back(colour.g);
        out.push_back(colour.r);
        out.push_back(0);
    }

    // Rows run from the bottom up, in the colour image and in the mask.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2)
            out.push_back(static_cast<std::uint8_t>(picture.at(x, y) << 4 | picture.at(x + 1, y)));
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (int byte = 0; byte < kMaskRowBytes; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                bits = static_cast<std::uint8_t>(bits << 1 | (picture.clear(byte * 8 + bit, y) ? 1 : 0));
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace icon
