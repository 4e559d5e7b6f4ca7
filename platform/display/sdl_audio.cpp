#ifdef POCKMARK_HAVE_SDL

#include "sdl_audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

namespace display {

namespace {

using Clock = std::chrono::steady_clock;

// How long a device may lag behind the sound's own length before play gives up waiting.
constexpr std::chrono::milliseconds kMostLag{500};
constexpr std::chrono::milliseconds kCheckStep{1};
// The device's buffer, in sample frames: small, so that a sound ends close to its length.
constexpr Uint16 kBufferFrames = 256;
// How many buffers the device may hold past the queue before they are heard.
constexpr int kHeldBuffers = 2;
// Silence goes after a sound to be resampled in pieces of this many frames.
constexpr std::size_t kSilenceFrames = 1024;

using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, SdlDestroy<SDL_FreeAudioStream>>;

extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a dozen lines of its own to standard error whenever a device
// fails to open (on a machine without a sound card, for one). Its library
// is given a handler that drops them, before SDL loads it; the program says
// in one line of its own what went wrong. The library stays loaded for the run.
void QuietAlsa()
{
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&DropAlsaMessage);
}

// Bytes of the device's format that last as long as frames at rate: every
// device frame that starts before their end.
std::size_t DeviceBytes(std::size_t frames, std::uint32_t rate, const SDL_AudioSpec& device)
{
    const auto deviceRate = static_cast<std::uint64_t>(std::max(device.freq, 1));
    const std::uint64_t deviceFrames = (frames * deviceRate + rate - 1) / rate;
    return static_cast<std::size_t>(deviceFrames) * (SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
}

// The resampler holds back the last few hundred frames it is given, to look
// ahead from. SDL's flush loses them when the sound came in one piece, and
// pads with zero bytes, full scale for 8-bit samples; silence of the sound's
// own format after it brings them out instead, until the stream holds the
// bytes wanted. Under a second of it always does. False when SDL refuses it.
bool AddSilenceUntil(SDL_AudioStream* stream, const mmsystem::PcmSound& sound, std::size_t wanted)
{
    const std::vector<std::uint8_t> silence(kSilenceFrames * sound.blockAlign, sound.bitsPerSample == 8 ? 0x80 : 0);
    for (std::size_t added = 0;
         static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) < wanted && added < sound.samplesPerSecond;
         added += kSilenceFrames) {
        if (SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) != 0)
            return false;
    }
    return true;
}

}  // namespace

SdlAudio::~SdlAudio()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open()
{
    if (tried_)
        return device_ != 0;
    tried_ = true;
    QuietAlsa();
    subsystem_ = SdlSubsystem(SDL_INIT_AUDIO);
    if (subsystem_.started()) {
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = kBufferFrames;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    }
    if (!device_) {
        std::fprintf(stderr, "pockmark: no audio device (%s); sounds are not played\n", SdlError().c_str());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::optional<std::vector<std::uint8_t>> SdlAudio::converted(const mmsystem::PcmSound& sound) const
{
    SDL_AudioFormat format = sound.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    AudioStreamPtr stream(SDL_NewAudioStream(format, static_cast<Uint8>(sound.channels),
                                             static_cast<int>(sound.samplesPerSecond), obtained_.format,
                                             obtained_.channels, obtained_.freq));
    // Whole frames only: a torn last frame would shift every later one.
    const std::size_t frames = sound.data.size() / sound.blockAlign;
    const std::size_t wanted = DeviceBytes(frames, sound.samplesPerSecond, obtained_);
    if (!stream ||
        SDL_AudioStreamPut(stream.get(), sound.data.data(), static_cast<int>(frames * sound.blockAlign)) != 0 ||
        !AddSilenceUntil(stream.get(), sound, wanted))
        return std::nullopt;
    const auto available = static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get()));
    std::vector<std::uint8_t> samples(std::min(wanted, available));
    int got = SDL_AudioStreamGet(stream.get(), samples.data(), static_cast<int>(samples.size()));
    if (got < 0)
        return std::nullopt;
    samples.resize(static_cast<std::size_t>(got));
    return samples;
}

void SdlAudio::play(const mmsystem::PcmSound& sound)
{
    bool playable = sound.blockAlign != 0 && sound.channels >= 1 && sound.channels <= 8 &&
                    sound.samplesPerSecond >= 1 && sound.samplesPerSecond <= 384000 &&
                    (sound.bitsPerSample == 8 || sound.bitsPerSample == 16);
    if (!playable)
        return;
    Clock::time_point start = Clock::now();
    if (!open())
        return;
    std::optional<std::vector<std::uint8_t>> samples = converted(sound);
    SDL_ClearQueuedAudio(device_);
    if (!samples || samples->empty() ||
        SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size())) != 0)
        return;
    waitUntilPlayed(start, sound.durationMs());
}

void SdlAudio::waitUntilPlayed(Clock::time_point start, std::uint32_t durationMs)
{
    Clock::time_point end = start + std::chrono::milliseconds(durationMs);
    // What the device takes from the queue is heard up to two buffers' time
    // later: SDL gives an ALSA card two periods of one buffer each.
    auto held = kHeldBuffers * std::chrono::microseconds(1000000LL * obtained_.samples / std::max(obtained_.freq, 1));
    std::this_thread::sleep_until(end - held);
    // The device may have started late: wait, within reason, for the rest to leave the queue.
    while (SDL_GetQueuedAudioSize(device_) > 0 && Clock::now() < end + kMostLag)
        std::this_thread::sleep_for(kCheckStep);
    std::this_thread::sleep_for(held);
}

void SdlAudio::stop()
{
    if (device_)
        SDL_ClearQueuedAudio(device_);
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
