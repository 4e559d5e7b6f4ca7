// Pockmark's two sounds, synthesised: the same bytes on every build, since all
// their noise comes from a fixed-seed generator.
#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

struct Sound {
    std::uint32_t samplesPerSecond;
    std::vector<std::uint8_t> samples;  // 8-bit unsigned mono, 128 is silence
};

// A gunshot: a sharp crack of noise over a low, quickly fading thump.
// 11025 samples per second, 5717 samples.
Sound SynthesiseShot();

// Glass cracking: a snap, then a thinning crackle with bright pings of splinters.
// 22050 samples per second, 17837 samples.
Sound SynthesiseCrack();

}  // namespace sounds
