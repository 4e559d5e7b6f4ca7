#ifdef POCKMARK_HAVE_SDL

#include "display/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// SDL connects to D-Bus when a subsystem starts and never shuts libdbus
// down, so libdbus's own buffers outlive the program; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace display_test {
namespace {

using SteadyClock = std::chrono::steady_clock;

// SDL_AUDIODRIVER set for the test's length.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver()
    {
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> old_;
};

// A tone of ms milliseconds in 8-bit unsigned mono.
struct Tone {
    Tone(std::uint32_t rate, std::uint32_t ms) : samples(rate * ms / 1000)
    {
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(i % 32 < 16 ? 96 : 160);
        sound.channels = 1;
        sound.samplesPerSecond = rate;
        sound.bitsPerSample = 8;
        sound.blockAlign = 1;
        sound.data = samples;
    }
    std::vector<std::uint8_t> samples;
    mmsystem::PcmSound sound;
};

std::chrono::milliseconds TimeToPlay(display::SdlAudio& audio, const mmsystem::PcmSound& sound)
{
    SteadyClock::time_point start = SteadyClock::now();
    audio.play(sound);
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

TEST(SdlAudioTest, PlayReturnsWhenTheSoundHasPlayed)
{
    AudioDriver dummy("dummy");
    display::SdlAudio audio;
    // Both rates the saver's sounds use, and back: the device follows the format.
    for (std::uint32_t rate : {11025u, 22050u, 11025u}) {
        Tone tone(rate, 150);
        EXPECT_GE(TimeToPlay(audio, tone.sound).count(), tone.sound.durationMs()) << rate << " Hz";
    }
}

TEST(SdlAudioTest, SoundsAreSkippedWhenThereIsNoDevice)
{
    AudioDriver none("pockmark-no-such-driver");
    display::SdlAudio audio;
    Tone tone(11025, 2000);
    EXPECT_LT(TimeToPlay(audio, tone.sound).count(), 1000);
    audio.stop();  // nothing to stop, and nothing breaks
}

TEST(SdlAudioTest, SoundsOfFormatsThatCannotPlayAreSkipped)
{
    AudioDriver dummy("dummy");
    display::SdlAudio audio;
    Tone tone(11025, 2000);
    const struct {
        const char* what;
        std::uint16_t channels;
        std::uint16_t bits;
        std::uint16_t blockAlign;
    } cases[] = {{"24-bit samples", 1, 24, 3}, {"no channels", 0, 8, 0}, {"a hundred channels", 100, 8, 100}};
    for (const auto& c : cases) {
        mmsystem::PcmSound odd = tone.sound;
        odd.channels = c.channels;
        odd.bitsPerSample = c.bits;
        odd.blockAlign = c.blockAlign;
        EXPECT_LT(TimeToPlay(audio, odd).count(), 1000) << c.what;
    }
}

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
