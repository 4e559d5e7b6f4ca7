// SDL's keyboard and mouse events as the platform's input events, on a
// window whose coordinates are screen coordinates.
#pragma once

#include "backend.h"
#include "x11_raw_keys.h"

#include <SDL_events.h>

#include <deque>
#include <optional>

namespace display {

class SdlInput {
public:
    // A screen of width x height with the pointer at (x, y).
    SdlInput(int width, int height, int x, int y);

    // The program moved the pointer there itself: the motion that the window
    // system reports for it is not the user's, and is not passed on.
    void warped(int x, int y);

    // Turns a keyboard, text or mouse event into input events; other events
    // make none. Every key press makes one, with the key's Windows code. Text
    // gives its characters (in code page 1252) to the key press that typed
    // it; a character that no key press is waiting for comes as a press of
    // its own, with kKeyWithoutCode. A key that only the window system's
    // own event tells of (see x11_raw_keys.h) comes as a press or release.
    void translate(const SDL_Event& event);
    // The oldest input event not yet taken.
    std::optional<InputEvent> next();

    // Where the pointer is, as far as the events so far tell.
    POINT position() const;

private:
    void moveTo(int x, int y);
    void key(const SDL_KeyboardEvent& key, InputEvent::Type type);
    void text(const char* utf8);
    // The window system told of a key that SDL made no key event for: it comes as it is.
    void passRawKey();
    void button(const SDL_MouseButtonEvent& button, InputEvent::Type type);

    int width_;
    int height_;
    int x_;
    int y_;
    std::optional<POINT> warp_;  // a warp whose motion has not come back yet
    std::deque<InputEvent> pending_;
    bool keyAwaitsText_ = false;
    std::optional<RawKey> raw_;  // a key the window system told of, that SDL has not (yet) made an event for  // the last pending event is a key press that text may still join
};

}  // namespace display
