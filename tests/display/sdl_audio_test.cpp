// Sounds on SDL audio are played whole: converted to another rate, every
// sample of a sound reaches the device, and play returns only after the last
// of them has gone out. SDL's disk driver stands in for the sound card: its
// file holds exactly what the device played.
#include "display_fixtures.h"
#include "mmsystem/audio.h"
#include "mmsystem/wave.h"
#include "mmsystem/wave_image.h"
#include "resources/resource_module.h"
#include "win31.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#ifdef POCKMARK_HAVE_SDL
#include "display/sdl_audio.h"

namespace display_test {
namespace {

// The disk driver opens the device as asked: 44100 Hz, 16-bit stereo.
constexpr long kDeviceRate = 44100;
constexpr std::size_t kDeviceChannels = 2;
// Quieter than half a step of an 8-bit sample counts as silence in what the
// device played: the resampler's ripple around a sound's faint tail stays below it.
constexpr int kQuiet = 128;

// A frame's loudness on a 16-bit scale: its loudest channel's distance from silence.
int Loudness(const mmsystem::PcmSound& sound, std::size_t frame)
{
    int loudest = 0;
    const std::uint8_t* at = sound.data.data() + frame * sound.blockAlign;
    for (std::size_t channel = 0; channel < sound.channels; ++channel) {
        int level = sound.bitsPerSample == 8
                        ? (at[channel] - 128) * 256
                        : static_cast<std::int16_t>(at[2 * channel] | at[2 * channel + 1] << 8);
        loudest = std::max(loudest, std::abs(level));
    }
    return loudest;
}

// The first and last frames louder than a level.
struct Span {
    long first = -1;
    long last = -1;

    long frames() const { return last + 1 - first; }
};

std::ostream& operator<<(std::ostream& out, const Span& span)
{
    return out << "frames " << span.first << " to " << span.last;
}

template <class LoudnessOf>
Span LouderThan(long frames, int level, LoudnessOf loudness)
{
    Span span;
    for (long frame = 0; frame < frames; ++frame) {
        if (loudness(frame) <= level)
            continue;
        if (span.first < 0)
            span.first = frame;
        span.last = frame;
    }
    return span;
}

// What a device of its own played of the image through sndPlaySound, closed
// as soon as the call returned: 16-bit stereo frames, interleaved.
std::vector<std::int16_t> PlayedOnDisk(const Bytes& image)
{
    ScratchFolder folder;
    const std::string path = folder.file("played.raw");
    ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    ScopedVariable file("SDL_DISKAUDIOFILE", path.c_str());
    // Each 5.8 ms buffer takes 6 ms, as on a card that lags a little behind
    // the clock: play has to wait for the device, not for the sound's length.
    ScopedVariable delay("SDL_DISKAUDIODELAY", "6");
    {
        display::SdlAudio audio;
        mmsystem::SetAudioDevice(&audio);
        EXPECT_EQ(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY | SND_NODEFAULT), TRUE);
        mmsystem::SetAudioDevice(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// A square wave at three quarters of full scale from its first frame to its
// last, so that a sound cut short ends loud and its length shows.
Bytes LoudTone(unsigned channels, std::uint32_t rate, unsigned bits, std::size_t frames)
{
    Bytes samples;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const bool high = frame / 8 % 2 == 0;
        for (unsigned channel = 0; channel < channels; ++channel) {
            if (bits == 8) {
                samples.push_back(high ? 224 : 32);
            } else {
                kernel::AppendLittleWord(samples, high ? 24000 : static_cast<std::uint16_t>(-24000));
            }
        }
    }
    return Riff({Chunk("fmt ", PcmFormat(channels, rate, bits)), Chunk("data", samples)});
}

// One of the saver's own sounds, or a tone.
struct SoundCase {
    const char* name;
    const char* resource;  // null for the tone
    Bytes tone;

    // The saver's sounds are played as the saver plays them: from the module's resources.
    Bytes image() const
    {
        if (!resource)
            return tone;
        std::span<const BYTE> data = ResourceModule::Data("WAVE", resource);
        return Bytes(data.begin(), data.end());
    }
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class SdlAudioLengthTest : public testing::TestWithParam<SoundCase> {
protected:
    ResourceModule module_;
};

// From the first loud frame to the last, what the device played spans as
// much time as the sound does, to within a frame of the sound's own rate.
TEST_P(SdlAudioLengthTest, EverySampleIsPlayedBeforePlayReturns)
{
    const Bytes image = GetParam().image();
    ASSERT_FALSE(image.empty()) << "no such sound";
    const std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave(image);
    ASSERT_TRUE(sound);
    const long frames = static_cast<long>(sound->data.size() / sound->blockAlign);
    const Span source = LouderThan(frames, 0, [&](long frame) { return Loudness(*sound, frame); });
    ASSERT_GE(source.first, 0) << "the sound is silent";

    const std::vector<std::int16_t> played = PlayedOnDisk(image);
    const Span heard =
        LouderThan(static_cast<long>(played.size() / kDeviceChannels), kQuiet, [&](long frame) {
            const std::int16_t* at = played.data() + frame * kDeviceChannels;
            return std::max(std::abs(int{at[0]}), std::abs(int{at[1]}));
        });
    ASSERT_GE(heard.first, 0) << "nothing was played";

    const double ratio = static_cast<double>(kDeviceRate) / sound->samplesPerSecond;
    EXPECT_NEAR(heard.frames(), source.frames() * ratio, ratio + 1)
        << "the sound is " << source << " of " << frames << " at " << sound->samplesPerSecond
        << " Hz; the device played " << heard << " at " << kDeviceRate << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SdlAudioLengthTest,
    testing::Values(SoundCase{"ShotS1At11025Hz", "S1", {}},
                    SoundCase{"CrackS2At22050Hz", "S2", {}},
                    SoundCase{"Mono8BitAt11025Hz", nullptr, LoudTone(1, 11025, 8, 3000)},
                    SoundCase{"Mono8BitAt8000HzOf64ms", nullptr, LoudTone(1, 8000, 8, 512)},
                    SoundCase{"Mono8BitAt22050HzOf5ms", nullptr, LoudTone(1, 22050, 8, 100)},
                    SoundCase{"Stereo16BitAt22050Hz", nullptr, LoudTone(2, 22050, 16, 6000)},
                    SoundCase{"Mono16BitAt48000HzDownToTheDevice", nullptr, LoudTone(1, 48000, 16, 9000)},
                    SoundCase{"Stereo8BitAtTheDevicesOwnRate", nullptr, LoudTone(2, 44100, 8, 9000)}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
