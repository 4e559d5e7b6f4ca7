#ifdef POCKMARK_HAVE_SDL

#include "display/sdl_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::InputEvent;
using display::SdlInput;
using Type = InputEvent::Type;

constexpr int kWidth = 320;
constexpr int kHeight = 200;

SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Button(bool down, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Key(bool down, SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

std::vector<InputEvent> Drain(SdlInput& input)
{
    std::vector<InputEvent> events;
    while (std::optional<InputEvent> event = input.next())
        events.push_back(*event);
    return events;
}

// One step of a case: the program warps the pointer, or an SDL event comes.
struct Step {
    std::optional<SDL_Event> event;
    int warpX = 0;
    int warpY = 0;
};
Step Warp(int x, int y) { return Step{std::nullopt, x, y}; }
Step Comes(SDL_Event event) { return Step{event}; }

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
        SdlInput input(kWidth, kHeight, 100, 100);
        for (const Step& step : c.steps) {
            if (step.event)
                input.translate(*step.event);
            else
                input.warped(step.warpX, step.warpY);
        }
        std::vector<InputEvent> events = Drain(input);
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

TEST(SdlInputTest, KeysComeDownAndUpWithTheirStroke)
{
    SdlInput input(kWidth, kHeight, 0, 0);
    input.translate(Key(true, SDLK_4, KMOD_LSHIFT));
    input.translate(Key(false, SDLK_4, KMOD_LSHIFT));
    input.translate(Key(true, SDLK_CAPSLOCK, 0));  // no Windows key: nothing
    std::vector<InputEvent> events = Drain(input);
    ASSERT_EQ(events.size(), 2u);
    const Type types[] = {Type::KeyDown, Type::KeyUp};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].type, types[i]);
        EXPECT_EQ(events[i].vk, '4');
        EXPECT_EQ(events[i].ch, '$');
        EXPECT_TRUE(events[i].shift);
        EXPECT_FALSE(events[i].ctrl);
        EXPECT_FALSE(events[i].alt);
    }
}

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
