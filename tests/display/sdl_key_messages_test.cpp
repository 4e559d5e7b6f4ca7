// The real display's keys as the window with the focus hears them: SDL's
// events (with the X events before them) through the input and the message
// queue, as Windows reports them on each keymap.
#ifdef POCKMARK_HAVE_SDL

#include "display/headless.h"
#include "display/sdl_input.h"
#include "sdl_events.h"
#include "startup.h"
#include "support/session.h"
#include "user/queue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace display_test {
namespace {

std::vector<std::string> g_heard;

// The key and character messages, with the Ctrl and Alt that the queue holds at each.
LRESULT HearingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const char* name = nullptr;
    switch (message) {
    case WM_KEYDOWN: name = "WM_KEYDOWN"; break;
    case WM_KEYUP: name = "WM_KEYUP"; break;
    case WM_CHAR: name = "WM_CHAR"; break;
    case WM_SYSKEYDOWN: name = "WM_SYSKEYDOWN"; break;
    case WM_SYSKEYUP: name = "WM_SYSKEYUP"; break;
    case WM_SYSCHAR: name = "WM_SYSCHAR"; break;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s %02X%s%s", name, static_cast<unsigned>(wParam),
                  user::ControlDown() ? " ctrl" : "", user::AltDown() ? " alt" : "");
    g_heard.push_back(line);
    return 0;
}

// The queue takes its input from a display that gives these events, then the platform's own again.
class InputFrom {
public:
    explicit InputFrom(display::Backend& display) { user::SetBackend(&display); }
    ~InputFrom() { user::SetBackend(&platform::Backend()); }
    InputFrom(const InputFrom&) = delete;
    InputFrom& operator=(const InputFrom&) = delete;
};

// What the focused window hears of the arrivals.
std::vector<std::string> Heard(const std::vector<Arrival>& arrivals)
{
    HeadlessSession session{SessionOptions{.trace = false}};
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = HearingProc;
    windowClass.lpszClassName = "Hearing";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "Hearing", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    SetFocus(window);
    session.pump();

    display::SdlInput input(100, 100, 50, 50);
    for (const Arrival& arrival : arrivals)
        std::visit([&](const auto& event) { input.translate(event); }, arrival);
    std::vector<display::ScriptEvent> events;
    while (std::optional<display::InputEvent> event = input.next())
        events.push_back(display::ScriptEvent{0, *event});
    display::HeadlessBackend keys(100, 100, std::move(events), 1000, "", [] {});
    g_heard.clear();
    {
        InputFrom from(keys);
        session.pump();
    }
    DestroyWindow(window);
    return g_heard;
}

// A key pressed and released at its US place with mod held, with its X events
// and the text it types (none when empty).
std::vector<Arrival> Stroke(SDL_Keycode key, Uint16 mod, const char* text)
{
    std::vector<Arrival> arrivals{XKey(true), Key(true, key, mod)};
    if (*text)
        arrivals.push_back(Text(text));
    arrivals.insert(arrivals.end(), {XKey(false), Key(false, key, mod)});
    return arrivals;
}

// Right Alt pressed, the key stroke, Right Alt released; shiftsLevel: the
// keymap makes Right Alt its AltGr (ISO_Level3_Shift), else it is Alt_R.
std::vector<Arrival> WithRightAlt(bool shiftsLevel, SDL_Keycode key, const char* text)
{
    std::vector<Arrival> arrivals{XKey(true, shiftsLevel), KeyAt(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT)};
    for (const Arrival& arrival : Stroke(key, KMOD_RALT, text))
        arrivals.push_back(arrival);
    arrivals.insert(arrivals.end(), {XKey(false, shiftsLevel), KeyAt(false, SDLK_RALT, SDL_SCANCODE_RALT, 0)});
    return arrivals;
}

struct MessageCase {
    const char* what;
    std::vector<Arrival> arrivals;
    std::vector<std::string> heard;
};

TEST(SdlKeyMessages, EachKeymapTypesAsWindowsReportsIt)
{
    const MessageCase cases[] = {
        {"AltGr+q on a German keymap types @",
         WithRightAlt(true, SDLK_q, "@"),
         {"WM_KEYDOWN 11 ctrl", "WM_KEYDOWN 12 ctrl alt", "WM_KEYDOWN 51 ctrl alt", "WM_CHAR 40 ctrl alt",
          "WM_KEYUP 51 ctrl alt", "WM_KEYUP 11", "WM_KEYUP 12"}},
        {"AltGr+e types the euro sign",
         WithRightAlt(true, SDLK_e, "\xE2\x82\xAC"),
         {"WM_KEYDOWN 11 ctrl", "WM_KEYDOWN 12 ctrl alt", "WM_KEYDOWN 45 ctrl alt", "WM_CHAR 80 ctrl alt",
          "WM_KEYUP 45 ctrl alt", "WM_KEYUP 11", "WM_KEYUP 12"}},
        {"Right Alt of a US keymap is Alt: Alt+O stays a system key",
         WithRightAlt(false, SDLK_o, "o"),
         {"WM_SYSKEYDOWN 12 alt", "WM_SYSKEYDOWN 4F alt", "WM_SYSCHAR 6F alt", "WM_SYSKEYUP 4F alt", "WM_KEYUP 12"}},
        {"Left Alt+O is a system key", Stroke(SDLK_o, KMOD_LALT, "o"),
         {"WM_SYSKEYDOWN 4F alt", "WM_SYSCHAR 6F alt", "WM_SYSKEYUP 4F alt"}},
        {"Ctrl+Alt+Q types no control character", Stroke(SDLK_q, KMOD_LCTRL | KMOD_LALT, ""),
         {"WM_KEYDOWN 51 ctrl alt", "WM_KEYUP 51 ctrl alt"}},
        {"Ctrl+Q still types its control character", Stroke(SDLK_q, KMOD_LCTRL, ""),
         {"WM_KEYDOWN 51 ctrl", "WM_CHAR 11 ctrl", "WM_KEYUP 51 ctrl"}},
        // The input method takes the dead key's press and the e's, and puts
        // the composed character back as a press of no key.
        {"the dead circumflex, then e, types e with circumflex",
         {KeyAt(true, SDL_SCANCODE_TO_KEYCODE(0), SDL_SCANCODE_LEFTBRACKET, 0), XKey(false),
          KeyAt(false, SDL_SCANCODE_TO_KEYCODE(0), SDL_SCANCODE_LEFTBRACKET, 0), Key(true, SDLK_e, 0), XKey(true),
          Text("\xC3\xAA"), XKey(false), Key(false, SDLK_e, 0)},
         {"WM_KEYDOWN E8", "WM_KEYUP E8", "WM_KEYDOWN 45", "WM_KEYDOWN E8", "WM_CHAR EA", "WM_KEYUP 45"}},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(Heard(c.arrivals), c.heard) << c.what;
}

}  // namespace
}  // namespace display_test

#endif  // POCKMARK_HAVE_SDL
