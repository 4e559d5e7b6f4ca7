// Sound through SDL audio: one output device, opened when the first sound
// plays and opened again when a sound of another format comes. The driver
// is SDL's choice, or SDL_AUDIODRIVER's.
#pragma once

#include "../mmsystem/audio.h"
#include "sdl_handles.h"

#include <cstdint>
#include <optional>

namespace display {

class SdlAudio final : public mmsystem::AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Returns when the sound has played: after its length on the device, or
    // at once when no device can be opened for it (the sound is skipped).
    void play(const mmsystem::PcmSound& sound) override;
    void stop() override;

private:
    struct Format {
        int rate = 0;
        int channels = 0;
        int bits = 0;
        bool operator==(const Format&) const = default;
    };

    // The device for that format, opened if need be; false when there is none.
    bool openFor(const Format& format);
    void close();
    void waitUntilPlayed(std::uint32_t durationMs);

    SdlSubsystem subsystem_;
    bool triedSubsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_{};
    std::optional<Format> format_;  // what the device was last opened (or tried) for
};

}  // namespace display
