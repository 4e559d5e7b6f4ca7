#include "wave.h"

#include "../kernel/little_endian.h"

#include <cstring>

namespace mmsystem {

namespace {

constexpr std::size_t kChunkHeader = 8;  // four-letter tag and 32-bit size
constexpr std::size_t kPcmFormatSize = 16;
constexpr std::uint16_t kFormatPcm = 1;

bool Tag(const std::uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// The format chunk of uncompressed PCM, checked for sense.
std::optional<PcmSound> Format(std::span<const std::uint8_t> chunk)
{
    if (chunk.size() < kPcmFormatSize || kernel::ReadLittleWord(chunk.data()) != kFormatPcm)
        return std::nullopt;
    PcmSound sound;
    sound.channels = kernel::ReadLittleWord(chunk.data() + 2);
    sound.samplesPerSecond = kernel::ReadLittleDword(chunk.data() + 4);
    sound.blockAlign = kernel::ReadLittleWord(chunk.data() + 12);
    sound.bitsPerSample = kernel::ReadLittleWord(chunk.data() + 14);
    bool sensible = sound.channels >= 1 && sound.samplesPerSecond >= 1 &&
                    (sound.bitsPerSample == 8 || sound.bitsPerSample == 16) &&
                    sound.blockAlign == sound.channels * (sound.bitsPerSample / 8);
    if (!sensible)
        return std::nullopt;
    return sound;
}

}  // namespace

std::optional<PcmSound> ParseWave(std::span<const std::uint8_t> image)
{
    if (image.size() < kChunkHeader + 4 || !Tag(image.data(), "RIFF") || !Tag(image.data() + 8, "WAVE"))
        return std::nullopt;
    std::uint32_t riffSize = kernel::ReadLittleDword(image.data() + 4);
    if (riffSize < 4 || riffSize > image.size() - kChunkHeader)
        return std::nullopt;
    // Only what the RIFF chunk claims counts; anything after it is not the sound's.
    std::span<const std::uint8_t> body = image.subspan(kChunkHeader + 4, riffSize - 4);

    std::optional<PcmSound> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = 0;
    while (at < body.size()) {
        if (body.size() - at < kChunkHeader)
            return std::nullopt;
        const std::uint8_t* header = body.data() + at;
        std::uint32_t size = kernel::ReadLittleDword(header + 4);
        if (size > body.size() - at - kChunkHeader)
            return std::nullopt;
        std::span<const std::uint8_t> chunk = body.subspan(at + kChunkHeader, size);
        if (Tag(header, "fmt ") && !format) {
            format = Format(chunk);
            if (!format)
                return std::nullopt;
        } else if (Tag(header, "data") && !data) {
            data = chunk;
        }
        // Chunks start on even offsets: an odd chunk is followed by a pad byte,
        // which the last chunk may lack.
        at += kChunkHeader + size + (size & 1);
    }
    if (!format || !data)
        return std::nullopt;
    // Whole sample frames only.
    format->data = data->first(data->size() - data->size() % format->blockAlign);
    return format;
}

}  // namespace mmsystem
