// A RIFF WAVE file of 8-bit unsigned mono PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

// "RIFF", "WAVE", a 16-byte "fmt " chunk and the "data" chunk; an odd data
// chunk is followed by its pad byte, which the RIFF chunk size counts.
std::vector<std::uint8_t> EncodeWaveFile(std::uint32_t samplesPerSecond, const std::vector<std::uint8_t>& samples);

}  // namespace sounds
