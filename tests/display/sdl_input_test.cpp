/*
 * Feeds made-up SDL events, and the X events that come before some of them, to an SdlInput and
 * checks the Windows-style events it gives back. In the table tests each case gets an input of its
 * own, has its steps applied in order through translate, warped or hold, and is then emptied with
 * Drain and compared. Order matters within a case, because the outcome of an event depends on the
 * pointer's last position, on warps whose echo is still to come, on a key press that may yet get
 * text, and on whose X event came last.
 */
#ifdef POCKMARK_HAVE_SDL

#include "display/key_names.h"
#include "display/sdl_input.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::InputEvent;
using display::SdlInput;
using Type = InputEvent::Type;

// Positions on this screen run from 0 to 319 and from 0 to 199, so a motion to (-5, 900) is
// expected as (0, 199).
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Takes events until next() gives an empty optional, keeping their order. The input has nothing
// left afterwards, so a second call sees only what was translated in between.
std::vector<InputEvent> Drain(SdlInput& input)
{
    std::vector<InputEvent> events;
    while (std::optional<InputEvent> event = input.next())
        events.push_back(*event);
    return events;
}

// One step of a case: the program warps the pointer, or an SDL event comes.
struct Step {
    // Empty for a warp; only then do warpX and warpY count.
    std::optional<SDL_Event> event;
    int warpX = 0;
    int warpY = 0;
};
Step Warp(int x, int y) { return Step{std::nullopt, x, y}; }
Step Comes(SDL_Event event) { return Step{event}; }

// Rows for moves leave button at its default, which the test does not compare for them.
struct Expected {
    Type type;
    int x;
    int y;
    int button = InputEvent::Left;
};

struct InputCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<Expected> events;
};

// A warp makes the system report a motion to the same place, and that one motion must not reach
// the program as the user's. The echo is known by its position, not by coming next: after a warp
// to (50, 60) a motion to (8, 8) passes, the one to (50, 60) is dropped, and (50, 61) passes
// again. A press away from the last known position is preceded by a move, so the program never
// sees the pointer jump at a click.
TEST(SdlInputTest, EventsBecomeInputAtScreenPositions)
{
    const InputCase cases[] = {
        {"a move", {Comes(Motion(10, 20))}, {{Type::MouseMove, 10, 20}}},
        {"moves are held on the screen", {Comes(Motion(-5, 900))}, {{Type::MouseMove, 0, kHeight - 1}}},
        {"the echo of a warp is not the user's", {Warp(50, 60), Comes(Motion(50, 60))}, {}},
        {"the user's moves around a warp are",
         {Comes(Motion(7, 7)), Warp(50, 60), Comes(Motion(8, 8)), Comes(Motion(50, 60)), Comes(Motion(50, 61))},
         {{Type::MouseMove, 7, 7}, {Type::MouseMove, 8, 8}, {Type::MouseMove, 50, 61}}},
        {"only one echo is dropped per warp",
         {Warp(50, 60), Comes(Motion(50, 60)), Comes(Motion(1, 1)), Comes(Motion(50, 60))},
         {{Type::MouseMove, 1, 1}, {Type::MouseMove, 50, 60}}},
        {"a press where the pointer is",
         {Comes(Motion(30, 40)), Comes(Button(true, SDL_BUTTON_RIGHT, 30, 40)),
          Comes(Button(false, SDL_BUTTON_RIGHT, 30, 40))},
         {{Type::MouseMove, 30, 40}, {Type::ButtonDown, 30, 40, InputEvent::Right},
          {Type::ButtonUp, 30, 40, InputEvent::Right}}},
        {"a press elsewhere moves there first",
         {Comes(Button(true, SDL_BUTTON_MIDDLE, 90, 91))},
         {{Type::MouseMove, 90, 91}, {Type::ButtonDown, 90, 91, InputEvent::Middle}}},
        {"a press at the warped-to place needs no move", {Warp(5, 6), Comes(Button(true, SDL_BUTTON_LEFT, 5, 6))},
         {{Type::ButtonDown, 5, 6, InputEvent::Left}}},
        {"other buttons are not Windows buttons", {Comes(Button(true, SDL_BUTTON_X1, 100, 100))}, {}},
    };
    for (const InputCase& c : cases) {
        // The start at (100, 100) is also where the X1 button is pressed, so that case expects no
        // move either and its result is wholly empty.
        SdlInput input(kWidth, kHeight, 100, 100);
        for (const Step& step : c.steps) {
            if (step.event)
                input.translate(*step.event);
            else
                input.warped(step.warpX, step.warpY);
        }
        std::vector<InputEvent> events = Drain(input);
        // Must be fatal, since the loop below indexes the expected events by the size of the real
        // ones.
        ASSERT_EQ(events.size(), c.events.size()) << c.what;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.events[i].type) << c.what << ", event " << i;
            EXPECT_EQ(events[i].x, c.events[i].x) << c.what << ", event " << i;
            EXPECT_EQ(events[i].y, c.events[i].y) << c.what << ", event " << i;
            if (events[i].type != Type::MouseMove) {
                EXPECT_EQ(events[i].button, c.events[i].button) << c.what << ", event " << i;
            }
            EXPECT_FALSE(events[i].fromCursor) << c.what << ", event " << i;
        }
    }
}

// A ch of 0 means that the event brings no character. With untypable set, something was typed but
// code page 1252 cannot express it, which a key such as F5 must not claim.
struct KeyEvent {
    Type type;
    WORD vk;
    char ch;
    bool untypable = false;
};

struct KeyInputCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<KeyEvent> input;
};

// SDL reports a key and its text as two events, where the expected input has one press carrying
// both. Text arrives as UTF-8 and leaves as one byte of code page 1252: C3 A9 becomes E9, and E2
// 82 AC becomes 80. Text beyond the first character, or with no press to join, gets a press and a
// release of its own.
TEST(SdlInputTest, KeysComeWithTheTextTheyType)
{
    constexpr WORD kOwn = display::kKeyWithoutCode;
    const KeyInputCase cases[] = {
        {"a key and its text",
         {Key(true, SDLK_4, KMOD_LSHIFT), Text("$"), Key(false, SDLK_4, KMOD_LSHIFT)},
         {{Type::KeyDown, '4', '$'}, {Type::KeyUp, '4', 0}}},
        {"a key that types nothing", {Key(true, SDLK_F5, 0), Key(false, SDLK_F5, 0)},
         {{Type::KeyDown, VK_F5, 0}, {Type::KeyUp, VK_F5, 0}}},
        {"a lock key", {Key(true, SDLK_CAPSLOCK, KMOD_CAPS)}, {{Type::KeyDown, VK_CAPITAL, 0}}},
        {"an accented letter in code page 1252", {Key(true, 0xE9, 0), Text("\xC3\xA9")},
         {{Type::KeyDown, kOwn, '\xE9'}}},
        {"the euro sign", {Key(true, SDLK_e, KMOD_RALT), Text("\xE2\x82\xAC")}, {{Type::KeyDown, 'E', '\x80'}}},
        {"a character outside code page 1252", {Key(true, SDLK_z, 0), Text("\xD0\x96")},
         {{Type::KeyDown, 'Z', 0, true}}},
        {"text that no key press waits for comes as a press of its own",
         {Text("\xC3\xBC")}, {{Type::KeyDown, kOwn, '\xFC'}, {Type::KeyUp, kOwn, 0}}},
        {"text after a modifier belongs to a key of its own",
         {Key(true, SDLK_LSHIFT, KMOD_LSHIFT), Text("\xC3\x89")},
         {{Type::KeyDown, VK_SHIFT, 0}, {Type::KeyDown, kOwn, '\xC9'}, {Type::KeyUp, kOwn, 0}}},
        {"the key's press takes the first character, the rest come on their own",
         {Key(true, SDLK_a, 0), Text("a\xE2\x98\x83")},
         {{Type::KeyDown, 'A', 'a'}, {Type::KeyDown, kOwn, 0, true}, {Type::KeyUp, kOwn, 0}}},
        {"text after the key came up is not the key's",
         {Key(true, SDLK_a, 0), Key(false, SDLK_a, 0), Text("b")},
         {{Type::KeyDown, 'A', 0}, {Type::KeyUp, 'A', 0}, {Type::KeyDown, kOwn, 'b'}, {Type::KeyUp, kOwn, 0}}},
    };
    for (const KeyInputCase& c : cases) {
        SdlInput input(kWidth, kHeight, 0, 0);
        for (const SDL_Event& event : c.events)
            input.translate(event);
        // Drained only after the last event, so that a press has had its chance to take the text
        // that follows it.
        std::vector<InputEvent> events = Drain(input);
        ASSERT_EQ(events.size(), c.input.size()) << c.what;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.input[i].type) << c.what << ", event " << i;
            EXPECT_EQ(events[i].vk, c.input[i].vk) << c.what << ", event " << i;
            EXPECT_EQ(events[i].ch, c.input[i].ch) << c.what << ", event " << i;
            EXPECT_EQ(events[i].untypable, c.input[i].untypable) << c.what << ", event " << i;
        }
    }
}

// Left and right keys end in the same flag, and each event takes its flags from its own modifier
// bits: the release reports Ctrl alone although the press had Alt and Shift.
TEST(SdlInputTest, KeysCarryTheirModifiers)
{
    SdlInput input(kWidth, kHeight, 0, 0);
    input.translate(Key(true, SDLK_o, KMOD_LALT | KMOD_RSHIFT));
    input.translate(Key(false, SDLK_o, KMOD_LCTRL));
    std::vector<InputEvent> events = Drain(input);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].alt && events[0].shift && !events[0].ctrl);
    EXPECT_TRUE(!events[1].alt && !events[1].shift && events[1].ctrl);
}

// Keys show their code and character in hex, so 'A' typing 'a' reads "keydown 41 61". The cast
// keeps a character above 7F from being sign-extended to more than two digits. Buttons show
// neither which one nor where.
std::string Described(const InputEvent& e)
{
    char key[32];
    std::snprintf(key, sizeof key, " %02X %02X", e.vk, static_cast<unsigned char>(e.ch));
    switch (e.type) {
    case Type::KeyDown: return std::string("keydown") + key;
    case Type::KeyUp: return std::string("keyup") + key;
    case Type::ButtonDown: return "down";
    case Type::ButtonUp: return "up";
    case Type::MouseMove: return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    default: return "other";
    }
}

struct HeldCase {
    const char* what;
    bool held;
    std::vector<Arrival> arrivals;
    std::vector<std::string> input;
};

// An X event tells who caused the SDL events after it, until the next X event. While held, another
// client's key loses its text too, yet the user's key right behind it must come through.
TEST(SdlInputTest, WhileHeldWhatOtherClientsSendIsDropped)
{
    const std::vector<Arrival> sentKey = {
        XKey(true, false, true), Key(true, SDLK_a, 0), Text("a"), XKey(false, false, true), Key(false, SDLK_a, 0)};
    const HeldCase cases[] = {
        {"another client's key", true, sentKey, {}},
        {"another client's key when nothing is held", false, sentKey, {"keydown 41 61", "keyup 41 00"}},
        {"another client's buttons and motion",
         true,
         {XPointer(true), Button(true, SDL_BUTTON_LEFT, 20, 20), XPointer(true), Button(false, SDL_BUTTON_LEFT, 20, 20),
          XPointer(true), Motion(90, 90)},
         {}},
        {"a key that only another client's X event tells of", true, {XKey(true, false, true)}, {}},
        {"a key that only the user's X event tells of", true, {XKey(true)}, {"keydown E8 00"}},
        {"the user's key right after another client's",
         true,
         {XKey(true, false, true), Key(true, SDLK_a, 0), XKey(true), Key(true, SDLK_b, 0), Text("b")},
         {"keydown 42 62"}},
        {"the user's press right after another client's motion",
         true,
         {XPointer(true), Motion(90, 90), XPointer(false), Button(true, SDL_BUTTON_LEFT, 20, 20)},
         {"down"}},
    };
    for (const HeldCase& c : cases) {
        // The last case presses at this start position. Had the dropped motion to (90, 90) moved
        // the pointer, a "move 20 20" would come before "down".
        SdlInput input(kWidth, kHeight, 20, 20);
        input.hold(c.held);
        for (const auto& arrival : c.arrivals)
            std::visit([&](const auto& event) { input.translate(event); }, arrival);
        std::vector<std::string> described;
        for (const InputEvent& event : Drain(input))
            described.push_back(Described(event));
        EXPECT_EQ(described, c.input) << c.what;
    }
}

// The warp to (323, -1) is kept as (319, 0), and its echo has to be matched against that held
// position, not the one asked for.
TEST(SdlInputTest, StartAndWarpsAreHeldOnTheScreen)
{
    SdlInput input(kWidth, kHeight, -40, 5000);
    EXPECT_EQ(input.position().x, 0);
    EXPECT_EQ(input.position().y, kHeight - 1);
    input.warped(kWidth + 3, -1);
    EXPECT_EQ(input.position().x, kWidth - 1);
    EXPECT_EQ(input.position().y, 0);
    input.translate(Motion(kWidth - 1, 0));  // the held warp's echo
    EXPECT_FALSE(input.next().has_value());
}

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
