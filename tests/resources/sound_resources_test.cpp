// The two WAVE resources: complete RIFF files of 8-bit mono PCM with exactly
// the sizes and formats the saver's sounds have.
#include "kernel/little_endian.h"
#include "mmsystem/wave.h"
#include "resource_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sizes are the values stored in the file, both without the 8 bytes of tag and length that
// stand before the chunk's content.
struct SoundCase {
    const char* name;
    std::uint32_t riffSize;
    std::uint32_t samplesPerSecond;
    std::uint32_t dataSize;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << "sound " << c.name; }

// The two sizes depend on each other: after the RIFF header come 36 bytes up to the samples, then
// the samples and one pad byte, so 36 + 5717 + 1 = 5754 and 36 + 17837 + 1 = 17874.
const SoundCase kSounds[] = {
    {"S1", 5754, 11025, 5717},
    {"S2", 17874, 22050, 17837},
};

// Nothing is checked here, so the caller must know that four bytes follow at. The tests assert a
// size of at least 44 first.
std::string Tag(std::span<const BYTE> data, std::size_t at)
{
    return std::string(data.begin() + at, data.begin() + at + 4);
}

class SoundResourceTest : public ::testing::TestWithParam<SoundCase> {
protected:
    std::span<const BYTE> Image() const { return ResourceModule::Data("WAVE", GetParam().name); }

    ResourceModule module_;
};

TEST_P(SoundResourceTest, IsARiffFileOfTheStatedSize)
{
    std::span<const BYTE> image = Image();
    // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data header, which covers
    // the fixed offsets read in these tests.
    ASSERT_GE(image.size(), 44u);
    EXPECT_EQ(Tag(image, 0), "RIFF");
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 4), GetParam().riffSize);
    EXPECT_EQ(image.size(), GetParam().riffSize + 8u) << "the file is the RIFF chunk and nothing more";
    EXPECT_EQ(Tag(image, 8), "WAVE");
}

TEST_P(SoundResourceTest, FormatChunkIsEightBitMonoPcm)
{
    std::span<const BYTE> image = Image();
    ASSERT_GE(image.size(), 44u);
    EXPECT_EQ(Tag(image, 12), "fmt ");
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 16), 16u);
    EXPECT_EQ(kernel::ReadLittleWord(image.data() + 20), 1) << "PCM";
    EXPECT_EQ(kernel::ReadLittleWord(image.data() + 22), 1) << "channels";
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 24), GetParam().samplesPerSecond);
    // One channel of one byte per sample makes the byte rate equal to the sample rate.
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 28), GetParam().samplesPerSecond) << "bytes per second";
    EXPECT_EQ(kernel::ReadLittleWord(image.data() + 32), 1) << "block alignment";
    EXPECT_EQ(kernel::ReadLittleWord(image.data() + 34), 8) << "bits per sample";
}

TEST_P(SoundResourceTest, DataChunkHoldsEverySampleAndItsPadByte)
{
    std::span<const BYTE> image = Image();
    ASSERT_GE(image.size(), 44u);
    EXPECT_EQ(Tag(image, 36), "data");
    EXPECT_EQ(kernel::ReadLittleDword(image.data() + 40), GetParam().dataSize);
    // Chunks are padded to an even length and the pad is not counted in the data size. 5717 is
    // odd, so S1 takes 44 + 5717 + 1 = 5762 bytes.
    EXPECT_EQ(image.size(), 44 + GetParam().dataSize + (GetParam().dataSize & 1));
}

TEST_P(SoundResourceTest, PlatformReadsItAsTheSameSound)
{
    std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave(Image());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->bitsPerSample, 8);
    EXPECT_EQ(sound->samplesPerSecond, GetParam().samplesPerSecond);
    EXPECT_EQ(sound->data.size(), GetParam().dataSize);
    // The parsed sound points into the resource instead of copying it, so it may be used only as
    // long as those bytes stay in place.
    EXPECT_EQ(sound->data.data(), Image().data() + 44);
}

TEST_P(SoundResourceTest, IsNotSilence)
{
    std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave(Image());
    ASSERT_TRUE(sound);
    int loudest = 0;
    // 8-bit PCM is unsigned with its rest position at 128, so the distance from 128 is the
    // loudness. The test asks for a peak above half of the full swing.
    for (BYTE sample : sound->data)
        loudest = std::max(loudest, std::abs(sample - 128));
    EXPECT_GT(loudest, 64);
}

INSTANTIATE_TEST_SUITE_P(BothSounds, SoundResourceTest, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
