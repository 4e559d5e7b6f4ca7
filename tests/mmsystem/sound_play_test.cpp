// sndPlaySound: what reaches the audio device, what is refused, stopping, and
// how the calls show in the relay trace.
#include "kernel/module.h"
#include "kernel/relay.h"
#include "mmsystem/audio.h"
#include "wave_image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file of this test process's own in the temporary directory.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + std::to_string(::getpid()) + "_" + name; }

// Stands in for the audio device so that tests can see what sndPlaySound hands over. The fixture
// below installs it before each test, and every play or stop is then recorded here for the test to
// inspect after the call.
class RecordingDevice : public mmsystem::AudioDevice {
public:
    struct Played {
        std::uint16_t channels;
        std::uint32_t samplesPerSecond;
        std::uint16_t bitsPerSample;
        // Kept only to compare addresses; the bytes are copied into samples during play(), so
        // checks made after the call do not depend on how long the played buffer lives.
        const std::uint8_t* data;
        Bytes samples;
    };

    void play(const mmsystem::PcmSound& sound) override
    {
        played.push_back({sound.channels, sound.samplesPerSecond, sound.bitsPerSample, sound.data.data(),
                          Bytes(sound.data.begin(), sound.data.end())});
    }
    void stop() override { ++stops; }

    std::vector<Played> played;
    int stops = 0;
};

class SoundPlayTest : public ::testing::Test {
protected:
    void SetUp() override { mmsystem::SetAudioDevice(&device_); }
    // Uninstalls the device while device_ still exists, so no pointer to a destroyed member stays
    // behind for the next test.
    void TearDown() override { mmsystem::SetAudioDevice(nullptr); }

    // With SND_MEMORY the string argument is the image's address. No length goes with it, so the
    // size has to come from the RIFF header or, for a resource, from the module's table.
    static LPCSTR Memory(const Bytes& image) { return reinterpret_cast<LPCSTR>(image.data()); }

    RecordingDevice device_;
};

TEST_F(SoundPlayTest, MemoryImageReachesTheDeviceWithItsFormatAndSamples)
{
    Bytes image = Riff({Chunk("fmt ", PcmFormat(2, 22050, 16)), Chunk("data", Samples(400))});
    EXPECT_EQ(sndPlaySound(Memory(image), SND_MEMORY | SND_NODEFAULT), TRUE);
    ASSERT_EQ(device_.played.size(), 1u);
    const RecordingDevice::Played& played = device_.played[0];
    EXPECT_EQ(played.channels, 2);
    EXPECT_EQ(played.samplesPerSecond, 22050u);
    EXPECT_EQ(played.bitsPerSample, 16);
    // 44 is the 12-byte RIFF header, the format chunk's 8 + 16 bytes and the data chunk's own
    // 8-byte header. Equal addresses mean that the samples were not copied on the way to the
    // device.
    EXPECT_EQ(played.data, image.data() + 44) << "played from the image itself";
    EXPECT_EQ(played.samples, Samples(400));
    EXPECT_EQ(device_.stops, 0);
}

TEST_F(SoundPlayTest, AsynchronousPlaysLikeSynchronous)
{
    Bytes image = SimpleWave();
    EXPECT_EQ(sndPlaySound(Memory(image), SND_MEMORY | SND_ASYNC), TRUE);
    EXPECT_EQ(device_.played.size(), 1u) << "played before the call returned";
}

TEST_F(SoundPlayTest, NoSoundStopsPlayback)
{
    // A null sound is a request to stop whatever the flags say, with one stop() for each of the
    // three calls. The casts give the braced list a single element type.
    for (UINT flags : {0u, unsigned(SND_ASYNC), unsigned(SND_MEMORY)})
        EXPECT_EQ(sndPlaySound(nullptr, flags), TRUE);
    EXPECT_EQ(device_.stops, 3);
    EXPECT_TRUE(device_.played.empty());
}

struct RefusedCase {
    const char* what;
    Bytes image;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

// The first image is only 8 bytes long, so it must be turned down on its tag before anything
// further is read. The others are valid 146-byte images with one field changed; the last claims
// 5000 data bytes where 101 follow.
const RefusedCase kRefused[] = {
    {"not a RIFF image", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6}},
    {"compressed", WithWord(SimpleWave(), kFormatAt, 2)},
    {"zero channels", WithWord(SimpleWave(), kFormatAt + 2, 0)},
    {"data chunk larger than the image", WithDword(SimpleWave(), kDataSizeAt, 5000)},
};

// Takes the parameter through WithParamInterface because SoundPlayTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class SoundRefusedTest : public SoundPlayTest, public ::testing::WithParamInterface<RefusedCase> {};

// There is no default sound to play instead, with SND_NODEFAULT or without it.
TEST_P(SoundRefusedTest, NothingPlaysAndTheCallFails)
{
    for (UINT flags : {unsigned(SND_MEMORY), unsigned(SND_MEMORY | SND_NODEFAULT)}) {
        EXPECT_EQ(sndPlaySound(Memory(GetParam().image), flags), FALSE) << GetParam().what;
        EXPECT_TRUE(device_.played.empty()) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, SoundRefusedTest, ::testing::ValuesIn(kRefused));

TEST_F(SoundPlayTest, FileIsReadAndPlayed)
{
    std::string path = TempPath("sound.wav");
    // An odd count makes the data chunk end in a pad byte, which must not turn up among the 77
    // samples played.
    Bytes image = SimpleWave(77, 8000);
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before sndPlaySound opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(sndPlaySound(path.c_str(), SND_NODEFAULT), TRUE);
    std::remove(path.c_str());
    ASSERT_EQ(device_.played.size(), 1u);
    EXPECT_EQ(device_.played[0].samplesPerSecond, 8000u);
    EXPECT_EQ(device_.played[0].samples, Samples(77));
}

TEST_F(SoundPlayTest, MissingOrBrokenFileFails)
{
    std::string broken = TempPath("broken.wav");
    Bytes image = SimpleWave();
    // Cuts inside the format chunk, which occupies bytes 20 to 35, while the RIFF header still
    // promises all 146 bytes.
    image.resize(30);
    std::ofstream(broken, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(sndPlaySound(TempPath("no_such_sound.wav").c_str(), 0), FALSE);
    EXPECT_EQ(sndPlaySound(broken.c_str(), 0), FALSE);
    EXPECT_EQ(sndPlaySound("", 0), FALSE);
    std::remove(broken.c_str());
    EXPECT_TRUE(device_.played.empty());
}

TEST_F(SoundPlayTest, WithoutADeviceNothingPlays)
{
    mmsystem::SetAudioDevice(nullptr);
    Bytes image = SimpleWave();
    EXPECT_EQ(sndPlaySound(Memory(image), SND_MEMORY), FALSE);
    EXPECT_EQ(sndPlaySound(nullptr, 0), TRUE) << "stopping is always possible";
}

// A module holding a WAVE resource whose declared size is smaller than its
// RIFF header claims: the resource's size bounds the image.
TEST_F(SoundPlayTest, ResourceImageIsBoundedByTheResource)
{
    static const Bytes whole = SimpleWave(101);
    // The resource ends at byte 94 but the samples run to byte 145. The buffer really holds them
    // all, so reading too far would not crash; only the FALSE result shows that the resource's
    // size was respected.
    const PLATFORMRESOURCE resources[] = {{"WAVE", "CUT", whole.data(), 44 + 50}};
    PLATFORMMODULE module{"Sounds", "", "WINDOWS", 0, 0, nullptr, 0, resources, 1, 0};
    kernel::SetModule(&module, 0x0500);
    EXPECT_EQ(sndPlaySound(Memory(whole), SND_MEMORY), FALSE);
    // The module and its resource table are locals, so they are withdrawn before they go out of
    // scope.
    kernel::SetModule(nullptr, 0);
    EXPECT_TRUE(device_.played.empty());
}

TEST_F(SoundPlayTest, TraceNamesTheResourceBeingPlayed)
{
    std::string path = TempPath("trace.txt");
    Bytes s1 = SimpleWave(30);
    Bytes loose = SimpleWave(20);
    const PLATFORMRESOURCE resources[] = {{"WAVE", "S1", s1.data(), s1.size()}};
    PLATFORMMODULE module{"Sounds", "", "WINDOWS", 0, 0, nullptr, 0, resources, 1, 0};
    kernel::SetModule(&module, 0x0500);
    ASSERT_TRUE(kernel::relay::Open(path.c_str()));
    sndPlaySound(Memory(s1), SND_MEMORY | SND_NODEFAULT);
    sndPlaySound(Memory(loose), SND_MEMORY);
    sndPlaySound("missing.wav", SND_NODEFAULT);
    sndPlaySound(nullptr, 0);
    // Closed before the file is read back, so that all four lines are in it.
    kernel::relay::Close();
    kernel::SetModule(nullptr, 0);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::remove(path.c_str());
    // An address inside the trace would change from run to run, so an image is written as its
    // resource's type and name, or as <memory> when no resource matches. Flags are plain sums:
    // SND_MEMORY 4 and SND_NODEFAULT 2 give 6.
    std::vector<std::string> expected = {
        "0 sndPlaySound(<WAVE \"S1\">, 6) = 1",
        "0 sndPlaySound(<memory>, 4) = 1",
        "0 sndPlaySound(\"missing.wav\", 2) = 0",
        "0 sndPlaySound(NULL, 0) = 1",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
