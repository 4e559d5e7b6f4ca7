/*
 * Computes a PCM sound's playing time and keeps a pointer to the current audio device, which it
 * does not own.
 */
#include "audio.h"

namespace mmsystem {

namespace {
AudioDevice* g_device = nullptr;
}  // namespace

std::uint32_t PcmSound::durationMs() const
{
    if (blockAlign == 0 || samplesPerSecond == 0)
        return 0;
    std::uint64_t frames = data.size() / blockAlign;
    // 100 frames at 11025 Hz give 111024 / 11025 = 10 ms.
    return static_cast<std::uint32_t>((frames * 1000 + samplesPerSecond - 1) / samplesPerSecond);
}

void SetAudioDevice(AudioDevice* device) { g_device = device; }

AudioDevice* CurrentAudioDevice() { return g_device; }

}  // namespace mmsystem
