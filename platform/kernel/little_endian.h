// 16- and 32-bit values stored low byte first, as every binary format the
// platform reads and writes keeps them (resources, WAVE, icon files). The
// caller checks that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kernel {

inline std::uint16_t ReadLittleWord(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t ReadLittleDword(const std::uint8_t* at)
{
    return ReadLittleWord(at) | static_cast<std::uint32_t>(ReadLittleWord(at + 2)) << 16;
}

inline void StoreLittleWord(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreLittleDword(std::uint8_t* at, std::uint32_t value)
{
    StoreLittleWord(at, static_cast<std::uint16_t>(value & 0xFFFF));
    StoreLittleWord(at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void AppendLittleWord(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    std::size_t at = out.size();
    out.resize(at + 2);
    StoreLittleWord(out.data() + at, value);
}

inline void AppendLittleDword(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::size_t at = out.size();
    out.resize(at + 4);
    StoreLittleDword(out.data() + at, value);
}

}  // namespace kernel
