/*
 * Drives HeadlessBackend through short input scripts and checks its events, its virtual clock and
 * what it keeps of the cursor, the screen and the shots. A test starts the backend with a script,
 * calls wait for each event and reads the clock with now; wait gives nothing when a deadline comes
 * first or the run times out. Both look the same to the caller, so the fixture records the clock
 * in the timeout callback to tell them apart. Shots are taken inside wait and are not returned as
 * events.
 */
#include "display/headless.h"
#include "display/png.h"

#include "display_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::CursorPosition;
using display::HeadlessBackend;
using display::InputEvent;
using Type = InputEvent::Type;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Milliseconds of virtual time that a run may go on after its script's last event.
constexpr DWORD kLimit = 500;

// A script that does not parse fails the test, but the function still returns what events there
// are, as EXPECT does not stop it.
std::vector<display::ScriptEvent> Script(const std::string& text)
{
    display::InputScript script = display::ParseInputScript(text, "test-script");
    EXPECT_TRUE(script.ok()) << script.error;
    return script.events;
}

class HeadlessTest : public testing::Test {
protected:
    void start(const std::string& script, std::string shotDir = "")
    {
        // The callback reads backend, which is set only after construction; it is called from a
        // later wait, when the pointer is valid.
        backend = std::make_unique<HeadlessBackend>(kWidth, kHeight, Script(script), kLimit, std::move(shotDir),
                                                    [this] { timeouts.push_back(backend->now()); });
    }

    // Waits and expects an event of that type.
    InputEvent expectEvent(std::optional<DWORD> deadline, Type type)
    {
        std::optional<InputEvent> event = backend->wait(deadline);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing event is
        // reported and a default one returned to let the test go on.
        EXPECT_TRUE(event.has_value());
        if (!event)
            return InputEvent{};
        EXPECT_EQ(event->type, type);
        return *event;
    }

    // Null until start is called, which each test of this fixture has to do first.
    std::unique_ptr<HeadlessBackend> backend;
    std::vector<DWORD> timeouts;  // the clock at each timeout
};

TEST_F(HeadlessTest, ClockStartsAtZeroAndJumpsToEachEvent)
{
    start("100 move 1 1\n250 key A\n");
    EXPECT_EQ(backend->now(), 0u);
    expectEvent(std::nullopt, Type::MouseMove);
    EXPECT_EQ(backend->now(), 100u);
    expectEvent(1000, Type::KeyDown);
    EXPECT_EQ(backend->now(), 250u);
    // One "key" line makes a press and a release at the same moment, so this wait leaves the clock
    // at 250.
    expectEvent(std::nullopt, Type::KeyUp);
    EXPECT_EQ(backend->now(), 250u);
    EXPECT_TRUE(timeouts.empty());
}

TEST_F(HeadlessTest, DeadlineBeforeTheNextEventComesFirst)
{
    start("300 move 1 1\n");
    // Each of these waits ends at its own deadline and leaves the event in the queue for a later
    // wait.
    EXPECT_FALSE(backend->wait(120).has_value());
    EXPECT_EQ(backend->now(), 120u);
    EXPECT_FALSE(backend->wait(299).has_value());
    EXPECT_EQ(backend->now(), 299u);
    expectEvent(300, Type::MouseMove);  // an event due at the deadline comes before it
    EXPECT_EQ(backend->now(), 300u);
}

TEST_F(HeadlessTest, ClockNeverGoesBack)
{
    start("200 move 2 2\n");
    EXPECT_FALSE(backend->wait(150).has_value());
    EXPECT_FALSE(backend->wait(40).has_value());  // a deadline already past comes at once
    EXPECT_EQ(backend->now(), 150u);
    expectEvent(std::nullopt, Type::MouseMove);
    EXPECT_EQ(backend->now(), 200u);
    // The script is used up by now, and a deadline in the past still leaves the clock where it is.
    EXPECT_FALSE(backend->wait(190).has_value());
    EXPECT_EQ(backend->now(), 200u);
}

TEST_F(HeadlessTest, EventsAtOneTimeKeepTheirOrder)
{
    start("50 click 3 4 right\n50 text ab\n");
    // A click expands to a move, a press and a release, and text to a press and a release for each
    // character: 3 + 2 * 2 = 7 events, all at 50.
    const std::vector<Type> expected = {Type::MouseMove, Type::ButtonDown, Type::ButtonUp, Type::KeyDown,
                                        Type::KeyUp,     Type::KeyDown,    Type::KeyUp};
    std::vector<char> typed;
    for (Type type : expected) {
        InputEvent event = expectEvent(50, type);
        if (type == Type::KeyDown)
            typed.push_back(event.ch);
        EXPECT_EQ(backend->now(), 50u);
    }
    EXPECT_EQ(typed, (std::vector<char>{'a', 'b'}));
}

TEST_F(HeadlessTest, SoundTakesItsLengthOfVirtualTime)
{
    start("");
    // 0x80 is the middle level of unsigned 8-bit sound, so the samples are silent; only their
    // number matters for the clock.
    const std::vector<std::uint8_t> samples(800, 0x80);  // 800 mono 8-bit samples at 8000 Hz: 100 ms
    mmsystem::PcmSound sound{1, 8000, 8, 1, samples};
    // Starting at 40 shows that a sound adds its length to the clock: 40 + 100 = 140, then 240.
    backend->wait(40);
    backend->play(sound);
    EXPECT_EQ(backend->now(), 140u);
    backend->play(sound);
    EXPECT_EQ(backend->now(), 240u);
}

TEST_F(HeadlessTest, EventPassedDuringASoundComesAtOnce)
{
    start("120 key Space\n");
    const std::vector<std::uint8_t> samples(1600, 0x80);  // 200 ms
    backend->play(mmsystem::PcmSound{1, 8000, 8, 1, samples});
    // The sound has run the clock from 0 to 200, past both the key at 120 and this deadline at
    // 150. The key was due before the deadline, so it is still delivered, and the clock stays at
    // 200.
    expectEvent(150, Type::KeyDown);
    EXPECT_EQ(backend->now(), 200u);
}

struct TimeoutCase {
    const char* name;
    std::optional<DWORD> deadline;  // of the first wait after the script's last event (at 300)
    // Needed beside the clock, because a timeout and a deadline at the end both leave the clock at
    // 800.
    bool timesOut;
    DWORD clock;  // after that wait
};

// The case as the test's name shows it.
void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }

// The run ends 500 ms after the last event, at 800; a deadline at that moment still comes.
const TimeoutCase kTimeouts[] = {
    {"NoDeadline", std::nullopt, true, 800},
    {"DeadlineAfterTheEnd", 801, true, 800},
    {"DeadlineFarAfterTheEnd", 100000, true, 800},
    {"DeadlineAtTheEnd", 800, false, 800},
    {"DeadlineBeforeTheEnd", 650, false, 650},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, beside the one in HeadlessTest.
class TimeoutTest : public HeadlessTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutTest, FiresOnlyWhenAWaitWouldPassTheLastEventPlusTheLimit)
{
    start("300 move 5 5\n");
    EXPECT_EQ(backend->endTime(), 800u);
    expectEvent(std::nullopt, Type::MouseMove);
    // No event comes in either outcome; the recorded timeouts below show which of the two it was.
    EXPECT_FALSE(backend->wait(GetParam().deadline).has_value());
    EXPECT_EQ(backend->now(), GetParam().clock);
    if (GetParam().timesOut)
        EXPECT_EQ(timeouts, std::vector<DWORD>{800});
    else
        EXPECT_TRUE(timeouts.empty());
}

INSTANTIATE_TEST_SUITE_P(Waits, TimeoutTest, testing::ValuesIn(kTimeouts),
                         [](const testing::TestParamInfo<TimeoutCase>& info) { return info.param.name; });

TEST_F(HeadlessTest, EmptyScriptRunsForTheLimitFromStartUp)
{
    start("# nothing happens\n");
    // Without events the limit counts from 0, so the run ends at 500. A deadline of 500 is still
    // met, and only 501 reaches past the end.
    EXPECT_FALSE(backend->wait(kLimit).has_value());
    EXPECT_TRUE(timeouts.empty());
    EXPECT_FALSE(backend->wait(kLimit + 1).has_value());
    EXPECT_EQ(timeouts, std::vector<DWORD>{kLimit});
}

TEST_F(HeadlessTest, TimeoutAfterASoundKeepsTheClock)
{
    start("");
    const std::vector<std::uint8_t> samples(8000, 0x80);  // 1000 ms, past the end at 500
    backend->play(mmsystem::PcmSound{1, 8000, 8, 1, samples});
    // The end at 500 went by during the sound, so the timeout is reported at 1000 and the clock is
    // not set back.
    EXPECT_FALSE(backend->wait(std::nullopt).has_value());
    EXPECT_EQ(timeouts, std::vector<DWORD>{1000});
}

TEST(TimeoutMessageTest, NamesTheLimitAndTheExitCode)
{
    const std::string message = display::TimeoutMessage(1234);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(message.rfind("pockmark: ", 0), 0u) << message;
    EXPECT_NE(message.find("within 1234 ms of virtual time after its input"), std::string::npos) << message;
    EXPECT_NE(message.find("exit code 124"), std::string::npos) << message;
}

struct MoveCase {
    int x, y;           // as scripted
    int heldX, heldY;   // as delivered on the 64 x 48 screen
};

// The last pixel is (63, 47), so (64, 48) is already off the screen and comes back to it. Each
// coordinate is held separately: (10000, 3) becomes (63, 3).
const MoveCase kMoves[] = {
    {10, 20, 10, 20}, {-5, -7, 0, 0}, {64, 48, 63, 47}, {10000, 3, 63, 3}, {3, 10000, 3, 47}, {63, 0, 63, 0},
};

TEST_F(HeadlessTest, MovesAreHeldOnTheScreenAndButtonsPressWhereTheCursorIs)
{
    std::string script;
    // All clicks share the time 10, so only their order in the script keeps them apart.
    for (const MoveCase& move : kMoves)
        script += "10 click " + std::to_string(move.x) + " " + std::to_string(move.y) + "\n";
    start(script);
    for (const MoveCase& move : kMoves) {
        SCOPED_TRACE(testing::Message() << "move to " << move.x << ", " << move.y);
        const InputEvent moved = expectEvent(std::nullopt, Type::MouseMove);
        EXPECT_EQ(CursorPosition(moved.x, moved.y), CursorPosition(move.heldX, move.heldY));
        EXPECT_EQ(backend->cursor(), CursorPosition(move.heldX, move.heldY));
        // The presses carry the held position as well, not the numbers of the script.
        for (Type type : {Type::ButtonDown, Type::ButtonUp}) {
            const InputEvent pressed = expectEvent(std::nullopt, type);
            EXPECT_EQ(CursorPosition(pressed.x, pressed.y), CursorPosition(move.heldX, move.heldY));
        }
    }
}

TEST(HeadlessCursorTest, StartsAtTheCentreAndGoesWhereItIsPut)
{
    const std::pair<int, int> sizes[] = {{640, 480}, {199, 150}, {1, 1}};
    for (const auto& [width, height] : sizes) {
        // An empty callback will do for the timeout, since this test never calls wait.
        HeadlessBackend backend(width, height, {}, kLimit, "", {});
        // The division rounds down: 199 x 150 gives (99, 75), and a single pixel gives (0, 0).
        const CursorPosition centre{width / 2, height / 2};
        EXPECT_EQ(backend.cursorStart(), centre);
        EXPECT_EQ(backend.cursor(), centre);
        backend.warpCursor(0, height - 1);
        EXPECT_EQ(backend.cursor(), CursorPosition(0, height - 1));
        // Moving the cursor leaves the remembered starting point as it was.
        EXPECT_EQ(backend.cursorStart(), centre);
    }
}

TEST(HeadlessCursorTest, RemembersCursorShapeAndGrab)
{
    HeadlessBackend backend(kWidth, kHeight, {}, kLimit, "", {});
    EXPECT_TRUE(backend.cursorShown());
    EXPECT_FALSE(backend.inputGrabbed());
    backend.showCursor(false);
    backend.grabInput(true);
    EXPECT_FALSE(backend.cursorShown());
    EXPECT_TRUE(backend.inputGrabbed());
    // Both settings are switched back too, so a flag that could change only once would show.
    backend.showCursor(true);
    backend.grabInput(false);
    EXPECT_TRUE(backend.cursorShown());
    EXPECT_FALSE(backend.inputGrabbed());
}

TEST(HeadlessScreenTest, ScreenHasTheSizeAskedForAndAtLeastOnePixel)
{
    // Each entry is the size asked for and the size given. A side below 1 is raised to 1 on its
    // own, so 0 x 5 becomes 1 x 5.
    const std::pair<int, int> sizes[][2] = {{{640, 480}, {640, 480}}, {{3, 2}, {3, 2}}, {{0, 5}, {1, 5}},
                                            {{-4, -4}, {1, 1}}};
    for (const auto& size : sizes) {
        HeadlessBackend backend(size[0].first, size[0].second, {}, kLimit, "", {});
        EXPECT_EQ(backend.surface().width(), size[1].first);
        EXPECT_EQ(backend.surface().height(), size[1].second);
    }
}

TEST_F(HeadlessTest, ShotWritesTheScreensExactPixelsAndWaitingGoesOn)
{
    ScratchFolder folder;
    const std::string shots = (folder.path() / "shots").string();  // made on the first shot
    start("10 shot first\n20 move 1 1\n", shots);
    // The screen has to be filled before the wait, because the shot at 10 is taken during it.
    backend->surface() = VariedSurface(kWidth, kHeight);
    const gdi::Surface expected = backend->surface();

    // A single wait passes the shot and goes on to the move at 20.
    expectEvent(std::nullopt, Type::MouseMove);
    EXPECT_EQ(backend->now(), 20u);
    std::string error;
    std::optional<gdi::Surface> shot = display::ReadPng(shots + "/first.png", error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_TRUE(*shot == expected);
}

TEST_F(HeadlessTest, ShotAtTheDeadlineIsTakenBeforeWaitingEnds)
{
    ScratchFolder folder;
    start("30 shot late\n", folder.path().string());
    // A shot is no event, so the wait gives nothing, but one due exactly at the deadline is still
    // written.
    EXPECT_FALSE(backend->wait(30).has_value());
    EXPECT_TRUE(std::filesystem::exists(folder.file("late.png")));
}

TEST_F(HeadlessTest, WithoutAShotFolderShotsAreSkippedWithOneNote)
{
    start("10 shot a\n20 shot b\n30 key Return\n");
    testing::internal::CaptureStderr();
    // This one wait passes both shots, which gives the note two chances to appear.
    expectEvent(std::nullopt, Type::KeyDown);
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend->now(), 30u);
    EXPECT_NE(note.find("POCKMARK_SHOT"), std::string::npos) << note;
    // The first and the last find are at the same place only if the name occurs once; the check
    // above has made sure that it occurs at all.
    EXPECT_EQ(note.find("POCKMARK_SHOT"), note.rfind("POCKMARK_SHOT")) << "noted more than once: " << note;
}

TEST_F(HeadlessTest, ShotThatCannotBeWrittenIsReportedAndTheRunGoesOn)
{
    ScratchFolder folder;
    // A plain file stands where the folder should be, so no file can be created below it, whatever
    // rights the tests run with.
    const std::string notAFolder = folder.file("plain-file");
    std::FILE* file = std::fopen(notAFolder.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    start("10 shot a\n20 key Return\n", notAFolder);
    testing::internal::CaptureStderr();
    expectEvent(std::nullopt, Type::KeyDown);
    const std::string report = testing::internal::GetCapturedStderr();
    // The report has to name the full path of the shot, while the key that follows still arrives.
    EXPECT_NE(report.find(notAFolder + "/a.png"), std::string::npos) << report;
}

}  // namespace
}  // namespace display_test
