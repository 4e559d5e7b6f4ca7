#include "wave_file.h"

#include <string_view>

namespace sounds {

namespace {

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

void PutWord(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutDword(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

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
    PutDword(out, 4 + (8 + 16) + (8 + dataSize + pad));
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    PutDword(out, 16);
    PutWord(out, 1);  // PCM
    PutWord(out, kChannels);
    PutDword(out, samplesPerSecond);
    PutDword(out, samplesPerSecond * kBlockAlign);
    PutWord(out, kBlockAlign);
    PutWord(out, kBitsPerSample);

    PutTag(out, "data");
    PutDword(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

}  // namespace sounds
