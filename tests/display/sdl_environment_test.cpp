// The real display as the environment sets it up: its own settings, SDL's
// audio and video drivers, and the desktop picture where there is no desktop
// to grab. Runs without any screen: SDL's offscreen driver stands in.
#include "display/sdl_backend.h"

#include "display/desktop.h"
#include "display/png.h"
#include "display_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef POCKMARK_HAVE_SDL
#include "display/sdl_audio.h"

// SDL connects to D-Bus when a subsystem starts and never shuts libdbus
// down, so libdbus's own buffers outlive the program; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace display_test {
namespace {

// The whole text has to be a number, so a trailing letter ("2x") or a leading space (" 2") refuses
// it. Zero is accepted as a value of its own, but what lies between 0 and 1 is not: 0.999 gives
// nullopt while 1 gives 1.0. The words nan and inf, which the standard number parsers accept, are
// refused too.
TEST(SdlSettingsTest, PaceIsNoneOrAtLeastOneScreenPerSecond)
{
    const struct {
        const char* text;
        std::optional<double> pace;
    } cases[] = {
        {"2", 2.0},           {"1.5", 1.5},          {"0", 0.0},          {"10", 10.0},
        {"1", 1.0},           {"0.5", std::nullopt}, {"0.05", std::nullopt}, {"0.999", std::nullopt},
        {"", std::nullopt},   {"-1", std::nullopt},  {"fast", std::nullopt}, {"2x", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {" 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::ParsePace(c.text), c.pace) << '"' << c.text << '"';
}

// Both spellings lead to the same number: 0xC00007 is 12582912 + 7, the 12582919 of the first row.
// Zero names no window here, a bare "0x" has no digits, and a number too large for the type is
// refused rather than wrapped or cut to the largest value.
TEST(SdlSettingsTest, WindowIdIsDecimalOrHexadecimal)
{
    const struct {
        const char* text;
        std::optional<unsigned long> id;
    } cases[] = {
        {"12582919", 12582919ul}, {"0xC00007", 0xC00007ul}, {"0X1f", 0x1Ful},     {"0", std::nullopt},
        {"0x", std::nullopt},     {"", std::nullopt},       {"-5", std::nullopt}, {"12abc", std::nullopt},
        {"0x12g", std::nullopt},  {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::ParseWindowId(c.text), c.id) << '"' << c.text << '"';
}

// Whether the real desktop may show, and xscreensaver's loader of the picture.
TEST(SdlSettingsTest, EnvironmentSetsWhetherTheDesktopShowsAndTheImageLoader)
{
    // A null entry stands for an unset variable and "" for one that is set but empty; the first
    // two rows expect the same defaults from both. The flag is matched as text, not as a number,
    // so "00" is refused although it equals 0.
    const struct {
        const char* grab;
        const char* loader;
        bool ok;
        bool grabDesktop;
        const char* imageLoader;
    } cases[] = {
        {nullptr, nullptr, true, true, ""},
        {"", "", true, true, ""},
        {"1", nullptr, true, true, ""},
        {"0", nullptr, true, false, ""},
        {"0", "/usr/libexec/xscreensaver/xscreensaver-getimage", true, false,
         "/usr/libexec/xscreensaver/xscreensaver-getimage"},
        {"no", nullptr, false, true, ""},
        {"2", nullptr, false, true, ""},
        {"00", nullptr, false, true, ""},
    };
    for (const auto& c : cases) {
        ScopedVariable grab("POCKMARK_GRAB", c.grab);
        ScopedVariable loader("POCKMARK_GETIMAGE", c.loader);
        // Fresh settings in each pass, so a value left by one row cannot make the next one pass.
        display::SdlSettings settings;
        std::string error;
        bool ok = display::SdlSettingsFromEnvironment(settings, error);
        std::string label = std::string("POCKMARK_GRAB=") + (c.grab ? c.grab : "(unset)");
        ASSERT_EQ(ok, c.ok) << label << ": " << error;
        // A refused row ends here. Its grabDesktop and imageLoader columns are fillers that are
        // never compared; what counts is that the message names the variable at fault.
        if (!ok) {
            EXPECT_NE(error.find("POCKMARK_GRAB"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(settings.grabDesktop, c.grabDesktop) << label;
        EXPECT_EQ(settings.imageLoader, c.imageLoader) << label;
    }
}

TEST(SdlSettingsTest, EnvironmentSetsPaceAndForeignWindow)
{
    // In the two failing rows the expected pace of 0 and the missing window are not read, since
    // those columns are checked on success alone. Each failing row sets one bad variable and
    // leaves the other unset, so the message can be blamed on one name.
    const struct {
        const char* pace;
        const char* window;
        bool ok;
        double expectedPace;
        std::optional<unsigned long> expectedWindow;
        const char* messageNames;  // what a failure's message must name
    } cases[] = {
        {nullptr, nullptr, true, display::kDefaultPace, std::nullopt, ""},
        {"0", nullptr, true, 0.0, std::nullopt, ""},
        {"3.5", "0x400001", true, 3.5, 0x400001ul, ""},
        {"", "", true, display::kDefaultPace, std::nullopt, ""},
        {"slow", nullptr, false, 0, std::nullopt, "POCKMARK_PACE"},
        {nullptr, "window", false, 0, std::nullopt, "XSCREENSAVER_WINDOW"},
    };
    for (const auto& c : cases) {
        ScopedVariable pace("POCKMARK_PACE", c.pace);
        ScopedVariable window("XSCREENSAVER_WINDOW", c.window);
        display::SdlSettings settings;
        std::string error;
        bool ok = display::SdlSettingsFromEnvironment(settings, error);
        ASSERT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(settings.pace, c.expectedPace);
            EXPECT_EQ(settings.foreignWindow, c.expectedWindow);
        } else {
            EXPECT_NE(error.find(c.messageNames), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

#ifdef POCKMARK_HAVE_SDL

using SteadyClock = std::chrono::steady_clock;

// A tone of ms milliseconds in 8-bit unsigned mono.
struct Tone {
    // The division drops the fraction: 11025 * 150 / 1000 gives 1653 samples, a little less than
    // 150 ms. The product is taken in 32 bits, so rate * ms has to stay below 2^32; 11025 * 2000
    // is 22050000.
    Tone(std::uint32_t rate, std::uint32_t ms) : samples(rate * ms / 1000)
    {
        // A square wave of 32 samples a period, 16 at 96 and 16 at 160. Both lie 32 away from 128,
        // the silent level of unsigned 8-bit sound. At 11025 samples a second that is about 345
        // Hz.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(i % 32 < 16 ? 96 : 160);
        sound.channels = 1;
        sound.samplesPerSecond = rate;
        sound.bitsPerSample = 8;
        // One channel of 8 bits makes a frame of one byte, so the number of samples is also the
        // number of bytes.
        sound.blockAlign = 1;
        sound.data = samples;
    }
    std::vector<std::uint8_t> samples;
    mmsystem::PcmSound sound;
};

// Measures how long play holds its caller. The steady clock is not moved by changes to the system
// time, and the cast cuts down to whole milliseconds.
std::chrono::milliseconds TimeToPlay(display::SdlAudio& audio, const mmsystem::PcmSound& sound)
{
    SteadyClock::time_point start = SteadyClock::now();
    audio.play(sound);
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

TEST(SdlAudioTest, PlayReturnsWhenTheSoundHasPlayed)
{
    // Set before the audio object exists, because SDL picks its driver when its audio starts.
    // Locals are destroyed in reverse order, so the object also goes while the variable still
    // holds.
    ScopedVariable dummy("SDL_AUDIODRIVER", "dummy");
    display::SdlAudio audio;
    // Both rates the saver's sounds use, and back: the device follows the format.
    for (std::uint32_t rate : {11025u, 22050u, 11025u}) {
        Tone tone(rate, 150);
        // Compared with the sound's own duration, not with 150, because the tone's sample count
        // was rounded down. There is no upper bound, since a busy machine may take longer.
        EXPECT_GE(TimeToPlay(audio, tone.sound).count(), tone.sound.durationMs()) << rate << " Hz";
    }
}

TEST(SdlAudioTest, SoundsAreSkippedWhenThereIsNoDevice)
{
    ScopedVariable none("SDL_AUDIODRIVER", "pockmark-no-such-driver");
    display::SdlAudio audio;
    // Two seconds of sound against a limit of one: a play that waited for the whole tone would
    // take at least twice the time allowed.
    Tone tone(11025, 2000);
    EXPECT_LT(TimeToPlay(audio, tone.sound).count(), 1000);
    audio.stop();  // nothing to stop, and nothing breaks
}

TEST(SdlAudioTest, SoundsOfFormatsThatCannotPlayAreSkipped)
{
    ScopedVariable dummy("SDL_AUDIODRIVER", "dummy");
    display::SdlAudio audio;
    Tone tone(11025, 2000);
    // The block sizes agree with the other two columns, as channels * bits / 8: 1 * 24 / 8 = 3, 0
    // * 8 / 8 = 0 and 100 * 8 / 8 = 100. The odd format is thus what each row tests, not a
    // mismatch between its fields.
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

TEST(SdlVideoTest, NoDisplayIsSaidInOneLine)
{
    // Without a window system SDL would fall back to drawing nowhere.
    ScopedVariable x11("DISPLAY", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    // A driver named here could open without any window system, as the offscreen one does for the
    // tests below, so it has to be unset as well.
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    EXPECT_EQ(display::OpenSdlBackend(display::SdlSettings{}, error), nullptr);
    EXPECT_NE(error.find("no X11 or Wayland display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A screen from SDL's offscreen driver, drawn in software.
class OffscreenTest : public testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns one. The result can therefore be null, and callers must assert on it
    // before use.
    std::unique_ptr<display::Backend> open(const std::string& desktopPath)
    {
        display::SdlSettings settings;
        settings.desktopPath = desktopPath;
        std::string error;
        std::unique_ptr<display::Backend> backend = display::OpenSdlBackend(std::move(settings), error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // The fixture is built before the test body runs and destroyed after it, so these variables
    // are in place at every open() and outlast the backends, which are locals of the body.
    ScopedVariable driver_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedVariable renderer_{"SDL_RENDER_DRIVER", "software"};
    ScopedVariable framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    ScopedVariable audio_{"SDL_AUDIODRIVER", "dummy"};
    ScratchFolder folder_;
};

TEST_F(OffscreenTest, DesktopIsThePictureGivenElseTheDefault)
{
    // Opened just to learn the size of the offscreen screen. The pictures expected below are made
    // in that size, so they can be compared pixel for pixel with no scaling.
    std::unique_ptr<display::Backend> first = open("");
    ASSERT_NE(first, nullptr);
    const int width = first->surface().width();
    const int height = first->surface().height();
    // Closed before the loop opens its own backends, so that two are never open at once.
    first.reset();
    const gdi::Surface picture = VariedSurface(width, height);
    std::string error;
    ASSERT_TRUE(display::WritePng(folder_.file("desktop.png"), picture, error)) << error;
    {
        std::FILE* broken = std::fopen(folder_.file("broken.png").c_str(), "wb");
        ASSERT_NE(broken, nullptr);
        // Starts with the first four bytes of a real PNG signature and then goes wrong, so a look
        // at those bytes alone would take it for a picture. The hex escape ends before the P,
        // which is no hex digit.
        std::fputs("\x89PNG but not really", broken);
        std::fclose(broken);
    }
    const struct {
        const char* what;
        std::string path;
        gdi::Surface expected;
    } cases[] = {
        {"no picture", "", display::DefaultDesktop(width, height)},
        {"a picture", folder_.file("desktop.png"), picture},
        {"a broken picture", folder_.file("broken.png"), display::DefaultDesktop(width, height)},
        {"a missing picture", folder_.file("missing.png"), display::DefaultDesktop(width, height)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<display::Backend> backend = open(c.path);
        ASSERT_NE(backend, nullptr) << c.what;
        EXPECT_TRUE(backend->surface() == c.expected) << c.what;
    }
}

TEST_F(OffscreenTest, DamageBeyondTheScreenOrItsPicturesIsHeldToBoth)
{
    std::unique_ptr<display::Backend> backend = open("");
    ASSERT_NE(backend, nullptr);
    // A copy, not a reference, so that it keeps the pixels as they were before the damage is
    // reported.
    const gdi::Surface before = backend->surface();
    // In order: past the screen on all sides, right and bottom before left and top, wholly above
    // and to the left of the origin, and starting far out at 5000, 5000.
    const gdi::Rect odd[] = {{-100, -100, 50000, 50000}, {30, 30, 10, 10}, {-5, -5, 0, 0}, {5000, 5000, 6000, 6000}};
    for (const gdi::Rect& area : odd)
        backend->damage(area);
    backend->wait(backend->now() + 20);
    EXPECT_TRUE(backend->surface() == before) << "showing the screen changed its pixels";
    // A screen picture of another size than the window: only what both hold is shown.
    for (const gdi::Surface& other : {gdi::Surface(3, 2), gdi::Surface(5000, 4000, 0x123456)}) {
        backend->surface() = other;
        // The same damage meets both pictures. On the 3 x 2 one it reaches far past the pixels
        // there are, columns 0 to 2 and rows 0 to 1; on the 5000 x 4000 one it covers the picture
        // exactly.
        backend->damage(gdi::Rect{0, 0, 5000, 4000});
        backend->wait(backend->now() + 20);
        EXPECT_TRUE(backend->surface() == other) << other.width() << " x " << other.height();
    }
}

#endif  // POCKMARK_HAVE_SDL

}  // namespace
}  // namespace display_test
