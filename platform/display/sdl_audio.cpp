#ifdef POCKMARK_HAVE_SDL

#include "sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace display {

namespace {

using Clock = std::chrono::steady_clock;

// How long a device may lag behind the sound's own length before play gives up waiting.
constexpr std::chrono::milliseconds kMostLag{500};
constexpr std::chrono::milliseconds kCheckStep{2};

}  // namespace

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool SdlAudio::openFor(const Format& format)
{
    if (format_ == format)
        return device_ != 0;
    close();
    format_ = format;
    if (!triedSubsystem_) {
        triedSubsystem_ = true;
        subsystem_ = SdlSubsystem(SDL_INIT_AUDIO);
    }
    if (!subsystem_.started())
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
    if (device_)
        SDL_PauseAudioDevice(device_, 0);
    return device_ != 0;
}

void SdlAudio::play(const mmsystem::PcmSound& sound)
{
    bool playable = sound.blockAlign != 0 && sound.channels >= 1 && sound.channels <= 8 &&
                    sound.samplesPerSecond >= 1 && sound.samplesPerSecond <= 384000 &&
                    (sound.bitsPerSample == 8 || sound.bitsPerSample == 16);
    if (!playable)
        return;
    Format format{static_cast<int>(sound.samplesPerSecond), sound.channels, sound.bitsPerSample};
    if (!openFor(format))
        return;
    // Whole frames only: a torn last frame would shift every later one.
    std::size_t bytes = sound.data.size() - sound.data.size() % sound.blockAlign;
    SDL_ClearQueuedAudio(device_);
    if (bytes == 0 || SDL_QueueAudio(device_, sound.data.data(), static_cast<Uint32>(bytes)) != 0)
        return;
    waitUntilPlayed(sound.durationMs());
}

void SdlAudio::waitUntilPlayed(std::uint32_t durationMs)
{
    Clock::time_point start = Clock::now();
    std::this_thread::sleep_until(start + std::chrono::milliseconds(durationMs));
    // The device may have started late: wait, within reason, for the rest to leave the queue.
    Clock::time_point giveUp = start + std::chrono::milliseconds(durationMs) + kMostLag;
    while (SDL_GetQueuedAudioSize(device_) > 0 && Clock::now() < giveUp)
        std::this_thread::sleep_for(kCheckStep);
    // The last buffer the device took is still sounding.
    if (obtained_.freq > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(1000000LL * obtained_.samples / obtained_.freq));
}

void SdlAudio::stop()
{
    if (device_)
        SDL_ClearQueuedAudio(device_);
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
