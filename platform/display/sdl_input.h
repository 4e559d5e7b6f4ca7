// SDL's keyboard and mouse events as the platform's input events, on a
// window whose coordinates are screen coordinates.
#pragma once

#include "backend.h"
#include "key_names.h"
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
    // Where Right Alt is the keymap's AltGr, it comes as Windows reports
    // AltGr: a press of Ctrl and of Alt, and keys with it held come with both.
    void translate(const SDL_Event& event);
    // The window system's own event, which comes just before the events SDL
    // makes from it (translate() takes it from SDL's window-system event).
    void translate(const RawEvent& raw);
    // While input is held (the lock), input that another client sent is not
    // the user's and is dropped.
    void hold(bool held) { held_ = held; }
    // The oldest input event not yet taken.
    std::optional<InputEvent> next();

    // Where the pointer is, as far as the events so far tell.
    POINT position() const;

private:
    void moveTo(int x, int y);
    // ownRaw is the window system's event that the key event was made from, if any.
    void key(const SDL_KeyboardEvent& key, InputEvent::Type type, const std::optional<RawKey>& ownRaw);
    void push(const KeyStroke& stroke, InputEvent::Type type);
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
    bool keyAwaitsText_ = false;  // the last pending event is a key press that text may still join
    std::optional<RawKey> raw_;   // a key the window system told of, that SDL has not (yet) made an event for
    bool rightAltIsAltGr_ = false;  // as the last press of Right Alt told
    bool held_ = false;
    bool othersInput_ = false;  // the last window-system event was input another client sent while held
};

}  // namespace display
