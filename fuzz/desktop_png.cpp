// The desktop picture reader (POCKMARK_DESKTOP): any file as a PNG, laid on
// a screen whose size comes from the input's length, so that pictures both
// larger and smaller than the screen are seen. Chunk checksums are put right
// before the file is written, or nearly every change would only meet
// libpng's first check.
#include "check.h"
#include "scratch_file.h"

#include "display/desktop.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t ReadBig(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

void WriteBig(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// After the 8-byte signature, each chunk is its length, type, data and the CRC of type and data.
void RepairChecksums(std::vector<std::uint8_t>& file)
{
    constexpr std::size_t kSignature = 8;
    for (std::size_t at = kSignature; file.size() - at >= 12;) {
        std::uint32_t length = ReadBig(&file[at]);
        if (length > file.size() - at - 12)
            return;
        uLong crc = crc32(0, &file[at + 4], static_cast<uInt>(4 + length));
        WriteBig(&file[at + 8 + length], static_cast<std::uint32_t>(crc));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("desktop.png");
    std::vector<std::uint8_t> picture(data, data + size);
    if (picture.size() >= 8)
        RepairChecksums(picture);
    file.write(picture.data(), picture.size());

    const int width = 1 + static_cast<int>(size % 61);
    const int height = 1 + static_cast<int>(size / 61 % 47);
    std::string error;
    std::optional<gdi::Surface> desktop = display::LoadDesktopPicture(file.path(), width, height, error);
    if (desktop)
        fuzz::Expect(desktop->width() == width && desktop->height() == height, "the desktop is the screen's size");
    else
        fuzz::Expect(error.starts_with(file.path() + ": "), "an error names the file");
    return 0;
}
