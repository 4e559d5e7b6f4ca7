// RIFF WAVE images put together in tests, chunk by chunk, each in a buffer of
// exactly its own size so that a read past its end shows.
#pragma once

#include "kernel/little_endian.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The image with one field changed.
inline Bytes WithWord(Bytes image, std::size_t at, unsigned value)
{
    kernel::StoreLittleWord(image.data() + at, value);
    return image;
}

inline Bytes WithDword(Bytes image, std::size_t at, std::uint32_t value)
{
    kernel::StoreLittleDword(image.data() + at, value);
    return image;
}

// A chunk: tag, size, content and the pad byte of an odd content.
inline Bytes Chunk(const std::string& tag, const Bytes& content)
{
    Bytes out(tag.begin(), tag.end());
    kernel::AppendLittleDword(out, static_cast<std::uint32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
    if (content.size() % 2)
        out.push_back(0);
    return out;
}

inline Bytes PcmFormat(unsigned channels, std::uint32_t rate, unsigned bits)
{
    unsigned align = channels * bits / 8;
    Bytes out;
    kernel::AppendLittleWord(out, 1);
    kernel::AppendLittleWord(out, channels);
    kernel::AppendLittleDword(out, rate);
    kernel::AppendLittleDword(out, rate * align);
    kernel::AppendLittleWord(out, align);
    kernel::AppendLittleWord(out, bits);
    return out;
}

inline Bytes Riff(const std::vector<Bytes>& chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out{'R', 'I', 'F', 'F'};
    kernel::AppendLittleDword(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Samples(std::size_t count)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

// The usual layout: RIFF header 12 bytes, "fmt " chunk of 16 at 12, "data" at 36.
constexpr std::size_t kFormatAt = 20;
constexpr std::size_t kDataSizeAt = 40;

inline Bytes SimpleWave(std::size_t sampleCount = 101, std::uint32_t rate = 11025)
{
    return Riff({Chunk("fmt ", PcmFormat(1, rate, 8)), Chunk("data", Samples(sampleCount))});
}
