// The saver on a compositor that offers none of wlroots' protocols: a
// headless weston of each test's own (see support/weston_session.h). There
// is no layer shell, so each output gets a full-screen xdg_toplevel; no
// screen copy, so the saver shoots at POCKMARK_DESKTOP or the default
// desktop and says why; no input inhibitor, so it runs and says that
// protection guards only its own surfaces. Weston's headless backend has no
// seat, so no key can reach the saver there: the keys are tested on sway.
#if defined(POCKMARK_HAVE_WAYLAND)

#include "display/desktop.h"
#include "display/png.h"
#include "password/scramble.h"
#include "support/program.h"
#include "support/weston_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr gdi::Pixel kPicture = gdi::MakePixel(0x80, 0x40, 0x20);
constexpr char kNoInhibitor[] =
    "pockmark: this Wayland compositor lets other programs take the input (it offers no input inhibitor), so "
    "password protection guards only the saver's own surfaces";

struct Fallback {
    const char* label;
    bool picture;     // POCKMARK_DESKTOP names a picture of one colour
    bool protection;  // password protection on
};

void PrintTo(const Fallback& f, std::ostream* out) { *out << f.label; }

const Fallback kFallbacks[] = {
    {"TheGivenPicture", true, false},
    {"TheDefaultDesktopProtected", false, true},
};

// How many pixels of the shot are holes drawn on the desktop (black where
// the desktop is not); -1 when a pixel is neither the desktop's nor black.
long HolePixels(const gdi::Surface& shot, const gdi::Surface& desktop)
{
    if (shot.width() != desktop.width() || shot.height() != desktop.height())
        return -1;
    long holes = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            gdi::Pixel pixel = shot.pixel(x, y);
            if (pixel == desktop.pixel(x, y))
                continue;
            if (pixel != 0)
                return -1;
            ++holes;
        }
    return holes;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class WaylandOnWeston : public ::testing::TestWithParam<Fallback> {
protected:
    void SetUp() override
    {
        std::string missing;
        if (!WestonInstalled(missing))
            GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs weston)";
        session_ = std::make_unique<WestonSession>();
        ASSERT_EQ(session_->failure(), "");
        for (const auto& [name, value] : session_->environment())
            program_.env(name, value);
        program_.env("POCKMARK_DISPLAY", "wayland").env("SDL_AUDIODRIVER", "dummy").env("ASAN_OPTIONS",
                                                                                          "detect_leaks=0");
    }

    std::unique_ptr<WestonSession> session_;
    Program program_;
};

TEST_P(WaylandOnWeston, EachOutputIsCoveredWithHolesAndWhatIsMissingIsSaid)
{
    const Fallback& fallback = GetParam();
    std::string settings = "[ScreenSaver.Pockmark]\nSound=0\nMax_Bullets=20\n";
    if (fallback.protection) {
        char stored[21] = "secret";
        NormalizePassword(stored);
        settings += std::string("PWProtected=1\n[ScreenSaver]\nPassword=") + stored + "\n";
    }
    program_.ini(settings);
    gdi::Surface desktop = display::DefaultDesktop(kWidth, kHeight);
    std::string shown = "the default desktop";
    if (fallback.picture) {
        desktop = gdi::Surface(kWidth, kHeight, kPicture);
        shown = program_.folder() + "/desktop.png";
        std::string error;
        ASSERT_TRUE(display::WritePng(shown, desktop, error)) << error;
        program_.env("POCKMARK_DESKTOP", shown);
    }
    int pid = program_.start("/s", "");
    // The whole output shows the desktop with holes: none of weston's own
    // panel or background is left beside the saver's full-screen window.
    std::optional<gdi::Surface> shot;
    long holes = -1;
    for (auto giveUp = Clock::now() + std::chrono::seconds(15); holes < 112 && Clock::now() < giveUp;) {
        shot = session_->screenshot();
        holes = shot ? HolePixels(*shot, desktop) : -1;
    }
    EXPECT_GE(holes, 112) << "the output does not show the desktop with a hole";
    EXPECT_TRUE(program_.runs(pid));
    EXPECT_EQ(Lines(program_.readFile("run1/stderr.txt")),
              (std::vector<std::string>{"pockmark: this Wayland compositor offers no screen copy "
                                        "(zwlr_screencopy_manager_v1); showing " +
                                            shown + " instead",
                                        kNoInhibitor}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandOnWeston, ::testing::ValuesIn(kFallbacks),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

#endif  // POCKMARK_HAVE_WAYLAND
