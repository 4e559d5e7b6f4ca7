// A display backend turns the emulated screen, keyboard, mouse, clock and
// sound into real ones (sdl) or scripted ones (headless).
#pragma once

#include "../gdi/screen.h"
#include "../kernel/clock.h"
#include "../mmsystem/audio.h"
#include "win31.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

struct InputEvent {
    enum class Type {
        MouseMove,   // x, y: the new cursor position, already held on the screen
        ButtonDown,  // button at the current position
        ButtonUp,
        KeyDown,     // vk, with the modifiers; ch is the character the key types, 0 if none
        KeyUp,
        ItemClick,   // a click on control `item` (part `part`) of the active dialog
        Shot,        // write the screen to the file named `part`
        CloseRequest,  // the window system asks to close `window` (a window manager's close; 0: the active one)
        Activated,     // the window manager gave `window` the keyboard focus
        Moved,         // the window manager moved `window`: x, y is its new top left on the screen
    };
    enum Button { Left = 0, Right = 1, Middle = 2 };

    Type type = Type::MouseMove;
    int x = 0;
    int y = 0;
    int button = Left;
    WORD vk = 0;
    char ch = 0;
    bool untypable = false;  // KeyDown: the key typed a character that the Windows character set lacks
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    int item = 0;
    std::string part;
    // A move made by SetCursorPos: the cursor is already there, the windows are told.
    bool fromCursor = false;
    HWND window = 0;
};

// A shown top-level window, as a backend that gives each one a window of its
// own on the user's desktop needs it.
struct TopLevelWindow {
    HWND handle = 0;
    gdi::Rect rect;     // on the screen
    std::string title;
    HWND owner = 0;     // shown above its owner, and named to the window manager as its dialog
    gdi::Rect caption;  // where a press moves the window, relative to its top left; empty for none
    bool operator==(const TopLevelWindow&) const = default;
};

class Backend : public gdi::Screen, public kernel::Clock, public mmsystem::AudioDevice {
public:
    // Waits for the next input event, or until the clock reaches deadline.
    // Returns nothing when the deadline came first. Without a deadline it waits
    // for input alone (a headless run then ends itself, see headless.h).
    virtual std::optional<InputEvent> wait(std::optional<DWORD> deadline) = 0;

    // The cursor moves there (SetCursorPos), already held on the screen.
    virtual void warpCursor(int x, int y) = 0;
    // Whether the cursor shape is shown at all.
    virtual void showCursor(bool shown) = 0;
    // Keep all keyboard and mouse input to this program (password protection).
    virtual void grabInput(bool grab) = 0;
    // The user is told that input was refused (MessageBeep).
    virtual void beep() = 0;

    // Whether top-level windows are windows of their own on the user's desktop
    // rather than parts of one screen that the program has to itself.
    virtual bool showsWindows() const { return false; }
    // The shown top-level windows, topmost first, and the active one: called
    // before every wait, so that the desktop's windows match them.
    virtual void arrange(const std::vector<TopLevelWindow>& /*fromTop*/, HWND /*active*/) {}
    // The window manager moves the shown window from the keyboard (Move on
    // its system menu), where the backend shows windows of their own.
    virtual void moveFromKeyboard(HWND /*window*/) {}

    // Where the cursor stands when the platform starts: the centre of the screen
    // unless the backend knows better.
    virtual POINT initialCursor()
    {
        return POINT{static_cast<std::int16_t>(surface().width() / 2), static_cast<std::int16_t>(surface().height() / 2)};
    }
};

}  // namespace display
