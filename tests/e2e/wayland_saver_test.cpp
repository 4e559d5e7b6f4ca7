// The real program on a Wayland compositor: a headless sway of each test's
// own (see support/sway_session.h), with keys typed by wtype, the tests' own
// virtual pointer, and screenshots from grim. Skipped only where sway and its
// tools are not installed.
#if defined(POCKMARK_HAVE_WAYLAND)

#include "config_session.h"
#include "password/scramble.h"
#include "support/program.h"
#include "support/sway_session.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr gdi::Pixel kBackground = gdi::MakePixel(0x33, 0x66, 0x99);
constexpr gdi::Pixel kBlack = 0;

bool Running(int pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

struct Census {
    std::size_t background = 0;
    std::size_t black = 0;
    std::size_t other = 0;
};

Census Count(const gdi::Surface& shot)
{
    Census census;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            gdi::Pixel pixel = shot.pixel(x, y);
            ++(pixel == kBackground ? census.background : pixel == kBlack ? census.black : census.other);
        }
    return census;
}

// The smallest rectangle holding every pixel that differs from what the
// desktop showed before (the background, and the compositor's pointer).
gdi::Rect Drawn(const gdi::Surface& shot, const gdi::Surface& before)
{
    gdi::Rect drawn;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != before.pixel(x, y)) {
                gdi::Rect pixel{x, y, x + 1, y + 1};
                drawn = drawn.empty() ? pixel : drawn.united(pixel);
            }
    return drawn;
}

// The rows where an active caption shows: navy across most of a dialog (an
// active frame's sides are navy too, a pixel or two in each row).
std::vector<int> CaptionRows(const gdi::Surface& shot)
{
    std::vector<int> rows;
    for (int y = 0; y < shot.height(); ++y) {
        int navy = 0;
        for (int x = 0; x < shot.width(); ++x)
            navy += shot.pixel(x, y) == gdi::MakePixel(0, 0, 128);
        if (navy >= 60)
            rows.push_back(y);
    }
    return rows;
}

// The leftmost column of an active caption or frame (navy); -1 for none.
int NavyLeft(const gdi::Surface& shot)
{
    int left = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width() && (left < 0 || x < left); ++x)
            if (shot.pixel(x, y) == gdi::MakePixel(0, 0, 128))
                left = x;
    return left;
}

class WaylandSaver : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        if (!SwayInstalled(missing))
            GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs sway, swaybg, grim and wtype)";
    }

    // A compositor with that many outputs, and the program set to run on it.
    void startSway(int outputs, const std::string& config = "")
    {
        session_ = std::make_unique<SwaySession>(outputs, kBackground, config);
        ASSERT_EQ(session_->failure(), "");
        for (const auto& [name, value] : session_->environment())
            program_.env(name, value);
        program_.env("POCKMARK_DISPLAY", "wayland").env("SDL_AUDIODRIVER", "dummy").env("ASAN_OPTIONS",
                                                                                          "detect_leaks=0");
    }

    // Polls the output's screenshot until it passes; the one that passed, or nothing at the wait's deadline.
    std::optional<gdi::Surface> shotUntil(const std::string& output, const std::function<bool(const gdi::Surface&)>& passes)
    {
        std::optional<gdi::Surface> shot;
        if (WaitUntil([&] { return (shot = session_->screenshot(output)) && passes(*shot); }))
            return shot;
        return std::nullopt;
    }

    // Starts the saver and waits for its first hole on the output (every output when none is named).
    int startSaver(const std::string& output = "")
    {
        int pid = program_.start("/s", "");
        EXPECT_TRUE(shotUntil(output, [](const gdi::Surface& shot) { return Count(shot).black >= 112; }))
            << "no hole showed";
        return pid;
    }

    int type(const std::vector<std::string>& wtype)
    {
        std::vector<std::string> command{"wtype"};
        command.insert(command.end(), wtype.begin(), wtype.end());
        return session_->run(command);
    }

    void storePassword(const char* typed, const std::string& settings = "")
    {
        char stored[21] = {};
        std::snprintf(stored, sizeof stored, "%s", typed);
        NormalizePassword(stored);
        program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\nSound=0\n" + settings + "[ScreenSaver]\nPassword=" +
                     stored + "\n");
    }

    // True once a dialog's active caption (navy) shows, or shows no more, in
    // the middle of the first output, as asked; false at the wait's deadline.
    bool captionShows(bool shows = true)
    {
        auto navy = [](const gdi::Surface& shot) {
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixel(640, y) == gdi::MakePixel(0, 0, 128))
                    return true;
            return false;
        };
        return shotUntil("", [&](const gdi::Surface& shot) { return navy(shot) == shows; }).has_value();
    }

    std::unique_ptr<SwaySession> session_;
    Program program_;
};

TEST_F(WaylandSaver, ShootsAtTheBackgroundOfEachOfTwoOutputs)
{
    startSway(2);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nMax_Bullets=10\nSound=0\n");
    std::vector<std::string> outputs = session_->outputs();
    ASSERT_EQ(outputs.size(), 2u);
    int pid = program_.start("/s", "");
    for (const std::string& output : outputs) {
        std::optional<gdi::Surface> shot =
            shotUntil(output, [](const gdi::Surface& shot) { return Count(shot).black >= 112; });
        ASSERT_TRUE(shot) << "no hole on " << output;
        EXPECT_EQ(shot->width(), 1280);
        // Holes and cracks are black; every other pixel is the background copied before the saver covered it.
        EXPECT_EQ(Count(*shot).other, 0u) << output;
    }
    ASSERT_EQ(type({"-k", "Return"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "");
}

TEST_F(WaylandSaver, AWipeRestoresTheBackgroundExactly)
{
    startSway(2);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nMax_Bullets=1\nSound=0\n");
    int pid = startSaver();
    // After the hole, the black frame closes in, and the desktop comes back whole.
    std::optional<gdi::Surface> wiping =
        shotUntil("", [](const gdi::Surface& shot) { return shot.pixel(0, 0) == kBlack; });
    EXPECT_TRUE(wiping) << "the wipe did not start at the edges";
    std::optional<gdi::Surface> restored =
        shotUntil("", [](const gdi::Surface& shot) { return Count(shot).background == std::size_t(2560) * 720; });
    EXPECT_TRUE(restored) << "the background did not come back exactly";
    ASSERT_EQ(type({"-k", "space"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
}

struct Dismissal {
    const char* label;
    std::function<bool(const SwaySession&, TestInput&)> act;
};

void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.label; }

const Dismissal kDismissals[] = {
    {"Key", [](const SwaySession& s, TestInput&) { return s.run({"wtype", "-k", "Return"}) == 0; }},
    {"Button", [](const SwaySession&, TestInput& p) { return p.send("press left") && p.send("release left"); }},
    {"FirstRealTravel", [](const SwaySession&, TestInput& p) { return p.send("move 20 20"); }},
};

class WaylandDismissal : public WaylandSaver, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(WaylandDismissal, EndsTheSaverWithZero)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    TestInput pointer(*session_);
    ASSERT_TRUE(pointer.send("move 100 100"));
    int pid = startSaver();
    // A jiggle of a pixel, less than travel: the compositor has put the pointer on the saver's surface.
    ASSERT_TRUE(pointer.send("move 1 0"));
    ASSERT_TRUE(Running(pid)) << "the saver ended before anything happened";
    ASSERT_TRUE(GetParam().act(*session_, pointer));
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Ways, WaylandDismissal, ::testing::ValuesIn(kDismissals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WaylandSaver, ThePointerIsHiddenOnEnteringAndMovesOnTheSecondOutput)
{
    startSway(2);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    // The protocol as the program speaks it: each enter, and the shape it then sets.
    program_.env("WAYLAND_DEBUG", "client");
    TestInput input(*session_);
    ASSERT_TRUE(input.send("move -5000 -5000"));
    ASSERT_TRUE(input.send("move 1500 300"));  // on the second output
    int pid = startSaver();
    ASSERT_TRUE(input.send("move 1 0"));
    ASSERT_TRUE(Running(pid)) << "a jiggle ended the saver";
    // Travel there ends it: the surface over the second output takes the pointer.
    ASSERT_TRUE(input.send("move 20 20"));
    ASSERT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
    std::istringstream log(program_.readFile("run1/stderr.txt"));
    // The pointer enters the saver's surface over the second output at its
    // start, at the jiggle where the compositor looks again only then, or at
    // both; each time it is hidden at once.
    std::vector<std::string> sequence;  // "enter" and the shape set, in order
    for (std::string line; std::getline(log, line);) {
        std::smatch enter;
        if (std::regex_search(line, enter, std::regex(R"(wl_pointer@\d+\.enter\(\d+, wl_surface@\d+, 22[01]\.)")))
            sequence.push_back("enter on the second output");
        else if (line.find("wl_pointer@") != std::string::npos && line.find(".enter(") != std::string::npos)
            sequence.push_back("enter elsewhere: " + line);
        else if (line.find("set_cursor(") != std::string::npos)
            sequence.push_back(line.find(", nil, 0, 0)") != std::string::npos ? "hidden" : "shown: " + line);
    }
    ASSERT_FALSE(sequence.empty()) << "the pointer never entered the saver's surface";
    for (std::size_t i = 0; i < sequence.size(); ++i)
        EXPECT_EQ(sequence[i], i % 2 == 0 ? "enter on the second output" : "hidden") << "line " << i;
    EXPECT_EQ(sequence.size() % 2, 0u) << "the last enter was not followed by the pointer hidden";
}

TEST_F(WaylandSaver, AnOutputAddedWhileItRunsIsCovered)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    int pid = startSaver();
    ASSERT_EQ(session_->run({"swaymsg", "create_output"}), 0);
    std::vector<std::string> outputs;
    WaitUntil([&] { return (outputs = session_->outputs()).size() >= 2; });
    ASSERT_EQ(outputs.size(), 2u);
    // The new output lies beyond the screen the saver started with: it is covered in black.
    std::optional<gdi::Surface> covered = shotUntil(
        outputs.back(), [](const gdi::Surface& shot) { return Count(shot).black == std::size_t(shot.width()) * shot.height(); });
    EXPECT_TRUE(covered) << outputs.back() << " still shows the desktop";
    ASSERT_TRUE(Running(pid));
    ASSERT_EQ(type({"-k", "Escape"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
}

TEST_F(WaylandSaver, AnOutputThatGoesAwayIsLetGo)
{
    // Outputs that can go: those of a sway nested in the test's sway as two windows.
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    SwaySession nested(2, kBackground, "", session_.get());
    ASSERT_EQ(nested.failure(), "");
    for (const auto& [name, value] : nested.environment())
        program_.env(name, value);
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    std::vector<std::string> outputs = nested.outputs();
    ASSERT_EQ(outputs.size(), 2u);
    int pid = program_.start("/s", "");
    auto holes = [&](const std::string& output) {
        return WaitUntil([&] {
            std::optional<gdi::Surface> shot = nested.screenshot(output);
            return shot && Count(*shot).black >= 112;
        });
    };
    ASSERT_TRUE(holes("")) << "no hole showed";
    // The second output's window closes: the output goes while the saver runs.
    ASSERT_EQ(session_->run({"swaymsg", "[title=\"wlroots - " + outputs[1] + "\"] kill"}), 0);
    WaitUntil([&] { return (outputs = nested.outputs()).size() <= 1; });
    ASSERT_EQ(outputs.size(), 1u);
    // The output left still shows the saver, which still ends at a key, and says nothing.
    EXPECT_TRUE(holes(outputs[0])) << outputs[0] << " no longer shows the saver";
    ASSERT_TRUE(Running(pid)) << program_.readFile("run1/stderr.txt");
    ASSERT_EQ(nested.run({"wtype", "-k", "Escape"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "");
}

TEST_F(WaylandSaver, ACompositorThatGoesAwayEndsItWithOneLine)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    int pid = startSaver();
    session_.reset();
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(1));
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "pockmark: the display went away\n");
}

class WaylandKey : public WaylandSaver, public ::testing::WithParamInterface<const char*> {};

TEST_P(WaylandKey, EndsTheSaver)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    int pid = startSaver();
    ASSERT_EQ(type({"-k", GetParam()}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Keys, WaylandKey,
                         ::testing::Values("a", "z", "5", "KP_5", "KP_Home", "KP_Enter", "KP_Add", "Num_Lock",
                                           "Caps_Lock", "Scroll_Lock", "F1", "F12", "F13", "F24", "Super_L",
                                           "Menu", "Escape", "Tab", "BackSpace", "Left", "Delete"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WaylandSaver, ProtectedItHoldsTheSeatUntilTheRightPassword)
{
    std::string bound = "/tmp/pockmark-sway-bound-" + std::to_string(getpid());
    fs::remove(bound);
    startSway(1, "bindsym Mod4+Return exec touch " + bound);
    ASSERT_FALSE(HasFatalFailure());
    // Without the saver, the binding runs.
    ASSERT_EQ(type({"-M", "logo", "-k", "Return", "-m", "logo"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(bound); })) << "the test's binding does not run even without the saver";
    fs::remove(bound);

    storePassword("secret");
    int pid = startSaver();
    // The binding's keys go to the saver, which asks for the password.
    ASSERT_EQ(type({"-M", "logo", "-k", "Return", "-m", "logo"}), 0);
    ASSERT_TRUE(captionShows());
    std::optional<gdi::Surface> prompt = session_->screenshot();
    ASSERT_TRUE(prompt);
    // A wrong password brings the notice, not the end; closing the notice closes the prompt.
    ASSERT_EQ(type({"wrong\n"}), 0);
    EXPECT_TRUE(shotUntil("", [&](const gdi::Surface& shot) { return !(shot == *prompt); }));
    EXPECT_TRUE(Running(pid)) << "a wrong password ended the saver";
    ASSERT_EQ(type({"-k", "Return"}), 0);
    ASSERT_TRUE(captionShows(false));
    EXPECT_TRUE(Running(pid)) << "a wrong password ended the saver";
    // Only the right one ends it.
    ASSERT_EQ(type({"-k", "Return"}), 0);
    ASSERT_TRUE(captionShows());
    ASSERT_EQ(type({"secret\n"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(bound)) << "the compositor's binding ran while the saver held the seat";
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "");
}

TEST_F(WaylandSaver, AnotherProgramHoldingTheInputLeavesItRunningWithOneLine)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nSound=0\n");
    // A screen locker of the tests' own holds the input inhibitor first.
    auto locker = std::make_unique<TestInput>(*session_);
    ASSERT_TRUE(locker->send("inhibit"));
    int pid = startSaver();
    ASSERT_TRUE(Running(pid)) << program_.readFile("run1/stderr.txt");
    EXPECT_EQ(program_.readFile("run1/stderr.txt"),
              "pockmark: another program holds this Wayland compositor's input inhibitor, so the saver gets no "
              "input until it lets go, and password protection then guards only the saver's own surfaces\n");
    // Once the locker lets go, a key reaches the saver.
    locker.reset();
    ASSERT_EQ(type({"-k", "Escape"}), 0);
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(0));
}

TEST_F(WaylandSaver, ConfigurationOpensWindowsOfTheirOwnAndTheFocusComesBack)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\n");
    // The seat has a pointer before the program starts, as a person's has.
    TestInput input(*session_);
    ASSERT_TRUE(input.send("move -5000 -5000"));
    std::optional<gdi::Surface> desktop = session_->screenshot();
    ASSERT_TRUE(desktop);
    int pid = program_.start("/c", "");
    // A window of about the dialog's size, not a tile of the whole output, with
    // its caption active, once the compositor has placed it for good (two
    // screenshots alike).
    std::optional<gdi::Surface> before;
    std::optional<gdi::Surface> configure = shotUntil("", [&](const gdi::Surface& shot) {
        bool settled = !CaptionRows(shot).empty() && before && shot == *before;
        before = shot;
        return settled;
    });
    ASSERT_TRUE(configure) << "the configuration dialog did not show";
    gdi::Rect dialog = Drawn(*configure, *desktop);
    EXPECT_GT(dialog.width(), 100);
    EXPECT_LT(dialog.width(), 400);
    EXPECT_LT(dialog.height(), 400);
    std::vector<int> firstCaption = CaptionRows(*configure);

    // A drag on the caption moves the window through the compositor: the
    // pointer goes on until the window follows it (the program hands the
    // press over as soon as it hears of it, and the window follows from then).
    int captionX = (dialog.left + dialog.right) / 2;
    int captionY = dialog.top + 8;
    ASSERT_TRUE(input.send("move " + std::to_string(captionX) + " " + std::to_string(captionY)));
    ASSERT_TRUE(input.send("press left"));
    int dragged = 0;
    WaitUntil([&] {
        EXPECT_TRUE(input.send("move 10 0"));
        dragged += 10;
        std::optional<gdi::Surface> now = session_->screenshot();
        return now && NavyLeft(*now) > NavyLeft(*configure);
    });
    ASSERT_TRUE(input.send("release left"));
    ASSERT_TRUE(input.send("move -5000 -5000"));
    std::optional<gdi::Surface> moved = shotUntil(
        "",
        [&](const gdi::Surface& shot) {
            gdi::Rect now = Drawn(shot, *desktop);
            return now.left > dialog.left && now.left <= dialog.left + dragged &&
                   now == dialog.translated(now.left - dialog.left, 0);
        });
    EXPECT_TRUE(moved) << "the drag on the caption did not move the window to the right, whole";

    // "Set Password...": its dialog opens above, lower down and active; the first one is active no more.
    for (const char* key : {"Tab", "Tab", "Tab", "space"})
        ASSERT_EQ(type({"-k", key}), 0);
    std::optional<gdi::Surface> change = shotUntil("", [&](const gdi::Surface& shot) {
        std::vector<int> rows = CaptionRows(shot);
        return !rows.empty() && rows.front() > firstCaption.front();
    });
    ASSERT_TRUE(change) << "the change-password dialog did not open above";

    // The new password twice and Return: the dialog closes, and the focus is
    // back in the first one, which Escape ends.
    ASSERT_EQ(type({"pq"}), 0);
    ASSERT_EQ(type({"-k", "Tab"}), 0);
    ASSERT_EQ(type({"pq"}), 0);
    ASSERT_EQ(type({"-k", "Return"}), 0);
    ASSERT_TRUE(shotUntil("", [&](const gdi::Surface& shot) { return CaptionRows(shot) == firstCaption; }))
        << "the first dialog did not become active again";
    ASSERT_EQ(type({"-k", "Escape"}), 0);
    ASSERT_EQ(program_.wait(pid, 5000), std::optional<int>(1)) << "the configuration dialog did not end";
    std::string ini = program_.readFile("windows/control.ini");
    EXPECT_NE(ini.find("Password=" + StoredForm("pq") + "\n"), std::string::npos) << ini;
}

// On a German keyboard, through the compositor: "a", then AltGr with Q and
// E, which type @ and the euro sign; Tab, Return, Escape and Space by their codes.
const std::vector<std::string> kGermanPassword{"key 30", "hold Mod5", "key 16", "key 18", "hold"};
constexpr char kTab[] = "key 15";
constexpr char kReturn[] = "key 28";
constexpr char kEscape[] = "key 1";
constexpr char kSpace[] = "key 57";

TEST_F(WaylandSaver, AnAltGrPasswordSetInTheDialogUnlocksAtThePrompt)
{
    startSway(1);
    ASSERT_FALSE(HasFatalFailure());
    program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\nSound=0\n");
    TestInput input(*session_);
    ASSERT_TRUE(input.send("layout de"));
    auto send = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            ASSERT_TRUE(input.send(line)) << line;
    };

    int configure = program_.start("/c", "");
    std::optional<gdi::Surface> first =
        shotUntil("", [](const gdi::Surface& shot) { return !CaptionRows(shot).empty(); });
    ASSERT_TRUE(first) << "the configuration dialog did not show";
    std::vector<int> firstCaption = CaptionRows(*first);
    send({kTab, kTab, kTab, kSpace});  // "Set Password..."
    ASSERT_TRUE(shotUntil("", [&](const gdi::Surface& shot) {
        std::vector<int> rows = CaptionRows(shot);
        return !rows.empty() && rows.front() > firstCaption.front();
    })) << "the change-password dialog did not open";
    send(kGermanPassword);
    send({kTab});
    send(kGermanPassword);
    send({kReturn});
    ASSERT_TRUE(shotUntil("", [&](const gdi::Surface& shot) { return CaptionRows(shot) == firstCaption; }));
    send({kEscape});
    ASSERT_EQ(program_.wait(configure, 5000), std::optional<int>(1));
    std::string ini = program_.readFile("windows/control.ini");
    ASSERT_NE(ini.find("Password=" + StoredForm("a@\x80") + "\n"), std::string::npos) << ini;

    int saver = startSaver();
    send({kSpace});
    ASSERT_TRUE(captionShows());
    send(kGermanPassword);
    send({kReturn});
    EXPECT_EQ(program_.wait(saver, 5000), std::optional<int>(0)) << "the password typed with AltGr did not unlock";
}

}  // namespace

#endif  // POCKMARK_HAVE_WAYLAND
