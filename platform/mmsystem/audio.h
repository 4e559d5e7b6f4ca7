// The sound device that sndPlaySound plays through.
#pragma once

#include <cstdint>
#include <span>

namespace mmsystem {

// Uncompressed PCM, as taken from a RIFF WAVE image.
struct PcmSound {
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
    std::span<const std::uint8_t> data;

    // Playing time in milliseconds, rounded up.
    std::uint32_t durationMs() const;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays the sound and returns when it has finished.
    virtual void play(const PcmSound& sound) = 0;
    // Stops whatever is still playing.
    virtual void stop() = 0;
};

void SetAudioDevice(AudioDevice* device);
AudioDevice* CurrentAudioDevice();

}  // namespace mmsystem
