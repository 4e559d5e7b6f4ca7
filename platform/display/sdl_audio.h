// Sound through SDL audio: one output device, opened when the first sound
// plays and kept for the run, in the device's own format; each sound is
// converted to it. The driver is SDL's choice, or SDL_AUDIODRIVER's.
//
// Where no device can be opened, one line on standard error says so, and
// every sound is skipped at once.
#pragma once

#include "../mmsystem/audio.h"
#include "sdl_handles.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace display {

class SdlAudio final : public mmsystem::AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Returns when the sound has played: within a few milliseconds of its
    // length, or at once when there is no device.
    void play(const mmsystem::PcmSound& sound) override;
    void stop() override;

private:
    // The device, opened on first use; false when there is none.
    bool open();
    // The whole sound in the device's format, as long at the device's rate as
    // at its own; nothing when SDL cannot convert it.
    std::optional<std::vector<std::uint8_t>> converted(const mmsystem::PcmSound& sound) const;
    void waitUntilPlayed(std::chrono::steady_clock::time_point start, std::uint32_t durationMs);

    SdlSubsystem subsystem_;
    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_{};
};

}  // namespace display
