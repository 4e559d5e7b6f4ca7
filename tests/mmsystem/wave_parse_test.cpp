// Reading RIFF WAVE images: what is taken, what is refused, and that nothing
// is read past an image's end.
#include "mmsystem/wave.h"
#include "wave_image.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Feeds RIFF images built in memory to ParseWave and checks both sides of its contract: unusual
// but valid layouts yield the right samples, while shortened or altered images yield no sound at
// all. Accepted samples are compared by address as well as by size, since the result points into
// the image, which must therefore outlive it. The last tests fill in a sound by hand, without
// parsing, to check how its duration is worked out.
TEST(WaveParse, ReadsFormatAndSamples)
{
    Bytes image = SimpleWave(101, 22050);
    std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave(image);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->samplesPerSecond, 22050u);
    EXPECT_EQ(sound->bitsPerSample, 8);
    EXPECT_EQ(sound->blockAlign, 1);
    ASSERT_EQ(sound->data.size(), 101u);
    EXPECT_EQ(sound->data.data(), image.data() + 44) << "the samples stay in the image";
}

struct TakenCase {
    const char* what;
    Bytes image;
    // Offset of the first sample byte from the start of the image.
    std::size_t samplesAt;
    // Bytes expected after the pad byte and any partial frame are left out, so it can be less than
    // the chunk's declared size.
    std::size_t sampleBytes;
    unsigned channels;
};

// PCM's format chunk with the extra-size word that other formats carry.
Bytes LongPcmFormat(unsigned channels, std::uint32_t rate, unsigned bits)
{
    // The content grows from 16 to 18 bytes, which moves the samples from offset 44 to 46.
    Bytes format = PcmFormat(channels, rate, bits);
    kernel::AppendLittleWord(format, 0);
    return format;
}

Bytes Appended(Bytes image, const Bytes& extra)
{
    // The RIFF size field is left as it was, so the added bytes lie outside the RIFF chunk.
    image.insert(image.end(), extra.begin(), extra.end());
    return image;
}

// An image whose last chunk is odd and ends the file without its pad byte.
Bytes WithoutPadByte(std::size_t sampleCount)
{
    Bytes image = SimpleWave(sampleCount);
    // Right only for an odd count, where the last byte is padding; with an even one this would
    // remove a sample. For 11 samples the image shrinks from 56 to 55 bytes, and the RIFF size,
    // which leaves out the first 8, becomes 47.
    image.pop_back();
    kernel::StoreLittleDword(image.data() + 4, static_cast<std::uint32_t>(image.size() - 8));
    return image;
}

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.what; }

// Offsets follow from the chunks: in the first row LIST starts at 36 and takes 8 + 5 + 1 bytes, so
// data starts at 50 and its samples at 58. In the partial frame row a frame is 4 bytes, so 10
// bytes hold two frames, 8 bytes.
const TakenCase kTaken[] = {
    {"another chunk before the data",
     Riff({Chunk("fmt ", PcmFormat(1, 8000, 8)), Chunk("LIST", Samples(5)), Chunk("data", Samples(40))}), 58, 40, 1},
    {"data before the format", Riff({Chunk("data", Samples(9)), Chunk("fmt ", PcmFormat(1, 8000, 8))}), 20, 9, 1},
    {"a longer format chunk", Riff({Chunk("fmt ", LongPcmFormat(2, 8000, 16)), Chunk("data", Samples(16))}), 46, 16, 2},
    {"a partial frame at the end is dropped", Riff({Chunk("fmt ", PcmFormat(2, 8000, 16)), Chunk("data", Samples(10))}),
     44, 8, 2},
    {"bytes after the RIFF chunk are not the sound's", Appended(SimpleWave(12), {1, 2, 3, 4, 5}), 44, 12, 1},
    {"an odd last chunk without its pad byte", WithoutPadByte(11), 44, 11, 1},
};

class WaveTakenTest : public ::testing::TestWithParam<TakenCase> {};

TEST_P(WaveTakenTest, FindsTheSamples)
{
    const TakenCase& c = GetParam();
    std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave(c.image);
    ASSERT_TRUE(sound) << c.what;
    EXPECT_EQ(sound->data.data(), c.image.data() + c.samplesAt) << c.what;
    EXPECT_EQ(sound->data.size(), c.sampleBytes) << c.what;
    EXPECT_EQ(sound->channels, c.channels) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layouts, WaveTakenTest, ::testing::ValuesIn(kTaken));

TEST(WaveParse, EveryShortenedImageIsRefused)
{
    // An odd and an even sample count, so one image ends in a pad byte and the other does not.
    // Losing just the pad byte is refused here because the RIFF size still counts it;
    // WithoutPadByte corrects that size and is accepted.
    for (const Bytes& whole : {SimpleWave(101), SimpleWave(100), kTaken[0].image}) {
        // Without this, the refusals below could come from an image that was never acceptable.
        ASSERT_TRUE(mmsystem::ParseWave(whole));
        for (std::size_t size = 0; size < whole.size(); ++size) {
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(mmsystem::ParseWave(cut)) << "cut to " << size << " of " << whole.size();
        }
    }
}

struct Malformation {
    const char* what;
    std::function<void(Bytes&)> apply;
};

void PrintTo(const Malformation& c, std::ostream* os) { *os << c.what; }

// Each entry changes one field of a valid 146-byte image. Several sit just over a limit: the RIFF
// size may be at most 138 and gets 139, and a data size of 103 ends at 147, one past the end.
// 0xFFFFFFFF added to offset 44 wraps to 43 in 32 bits, so a bounds check must not add that way.
// The last two change only a letter's case, as chunk tags are case-sensitive.
const Malformation kMalformations[] = {
    {"not RIFF", [](Bytes& b) { b[0] = 'X'; }},
    {"not WAVE", [](Bytes& b) { b[8] = 'A'; }},
    {"RIFF size past the end", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 4, static_cast<std::uint32_t>(b.size() - 7)); }},
    {"RIFF size of four thousand million", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 4, 0xFFFFFFF0u); }},
    {"RIFF size smaller than WAVE", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 4, 3); }},
    {"RIFF size that cuts the data chunk", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 4, 40); }},
    {"format chunk too short", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 16, 14); }},
    {"format chunk past the end", [](Bytes& b) { kernel::StoreLittleDword(b.data() + 16, 0x7FFFFFFF); }},
    {"data chunk past the end", [](Bytes& b) { kernel::StoreLittleDword(b.data() + kDataSizeAt, 103); }},
    {"data chunk of four thousand million", [](Bytes& b) { kernel::StoreLittleDword(b.data() + kDataSizeAt, 0xFFFFFFFFu); }},
    {"compressed (ADPCM)", [](Bytes& b) { kernel::StoreLittleWord(b.data() + kFormatAt, 2); }},
    {"zero channels", [](Bytes& b) { kernel::StoreLittleWord(b.data() + kFormatAt + 2, 0); }},
    {"zero samples per second", [](Bytes& b) { kernel::StoreLittleDword(b.data() + kFormatAt + 4, 0); }},
    {"block alignment that does not fit", [](Bytes& b) { kernel::StoreLittleWord(b.data() + kFormatAt + 12, 2); }},
    {"zero block alignment", [](Bytes& b) { kernel::StoreLittleWord(b.data() + kFormatAt + 12, 0); }},
    {"12 bits per sample", [](Bytes& b) { kernel::StoreLittleWord(b.data() + kFormatAt + 14, 12); }},
    {"no data chunk", [](Bytes& b) { b[36] = 'D'; }},
    {"no format chunk", [](Bytes& b) { b[12] = 'F'; }},
};

class WaveMalformationTest : public ::testing::TestWithParam<Malformation> {};

TEST_P(WaveMalformationTest, IsRefused)
{
    Bytes image = SimpleWave(101);
    GetParam().apply(image);
    EXPECT_FALSE(mmsystem::ParseWave(image)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Malformations, WaveMalformationTest, ::testing::ValuesIn(kMalformations));

struct DurationCase {
    std::uint32_t rate;
    unsigned channels;
    unsigned bits;
    std::size_t bytes;
    std::uint32_t ms;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.bytes << " bytes at " << c.rate; }

// Bytes are divided by the frame size, then by the rate: 32000 bytes at 4 a frame are 8000 frames,
// one second. A single byte at 8000 lasts 0.125 ms and still counts as 1, while no bytes give 0.
const DurationCase kDurations[] = {
    {11025, 1, 8, 5717, 519},                              // 518.55 ms, rounded up
    {22050, 1, 8, 17837, 809},  {8000, 1, 8, 8000, 1000},  // exactly a second
    {8000, 2, 16, 32000, 1000},                            // four bytes a frame
    {8000, 1, 8, 1, 1},         {8000, 1, 8, 0, 0},
};

class WaveDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(WaveDurationTest, RoundsUpToWholeMilliseconds)
{
    const DurationCase& c = GetParam();
    Bytes samples = Samples(c.bytes);
    mmsystem::PcmSound sound;
    sound.channels = static_cast<std::uint16_t>(c.channels);
    sound.samplesPerSecond = c.rate;
    sound.bitsPerSample = static_cast<std::uint16_t>(c.bits);
    // Set by hand because no parser runs here; the duration needs the frame size as well as the
    // rate.
    sound.blockAlign = static_cast<std::uint16_t>(c.channels * c.bits / 8);
    sound.data = samples;
    EXPECT_EQ(sound.durationMs(), c.ms);
}

INSTANTIATE_TEST_SUITE_P(Durations, WaveDurationTest, ::testing::ValuesIn(kDurations));

TEST(WaveDuration, AnEmptyFormatLastsNothing)
{
    Bytes samples = Samples(10);
    mmsystem::PcmSound sound;
    // Only the data is set; the format keeps its defaults. The 10 bytes must give a duration of 0
    // rather than a division by zero.
    sound.data = samples;
    EXPECT_EQ(sound.durationMs(), 0u);
}

}  // namespace
