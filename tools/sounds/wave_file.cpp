/*
 * Builds the whole file in memory by appending to one vector, so the order of the calls is the
 * layout of the file.
 */
#include "wave_file.h"

#include "kernel/little_endian.h"

#include <string_view>

namespace sounds {

namespace {

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

}  // namespace

std::vector<std::uint8_t> EncodeWaveFile(std::uint32_t samplesPerSecond, const std::vector<std::uint8_t>& samples)
{
    constexpr unsigned kChannels = 1;
    constexpr unsigned kBitsPerSample = 8;
    constexpr unsigned kBlockAlign = kChannels * kBitsPerSample / 8;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = dataSize & 1;

    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts everything after this field: for 5717 samples the pad is 1 and the size 4 + 24 + 5726
    // = 5754, in a file of 5762 bytes.
    kernel::AppendLittleDword(out, 4 + (8 + 16) + (8 + dataSize + pad));
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    kernel::AppendLittleDword(out, 16);
    kernel::AppendLittleWord(out, 1);  // PCM
    kernel::AppendLittleWord(out, kChannels);
    kernel::AppendLittleDword(out, samplesPerSecond);
    // Bytes per second; with a one-byte block it equals the sample rate.
    kernel::AppendLittleDword(out, samplesPerSecond * kBlockAlign);
    kernel::AppendLittleWord(out, kBlockAlign);
    kernel::AppendLittleWord(out, kBitsPerSample);

    PutTag(out, "data");
    // The chunk's own size leaves the pad byte out.
    kernel::AppendLittleDword(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

}  // namespace sounds
