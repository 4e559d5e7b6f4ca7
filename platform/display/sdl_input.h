// SDL's keyboard and mouse events as the platform's input events, on a
// window whose coordinates are screen coordinates.
#pragma once

#include "backend.h"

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

    // Turns a keyboard or mouse event into input events; other events and
    // keys without a Windows meaning make none.
    void translate(const SDL_Event& event);
    // The oldest input event not yet taken.
    std::optional<InputEvent> next();

    // Where the pointer is, as far as the events so far tell.
    POINT position() const;

private:
    void moveTo(int x, int y);
    void key(const SDL_KeyboardEvent& key, InputEvent::Type type);
    void button(const SDL_MouseButtonEvent& button, InputEvent::Type type);

    int width_;
    int height_;
    int x_;
    int y_;
    std::optional<POINT> warp_;  // a warp whose motion has not come back yet
    std::deque<InputEvent> pending_;
};

}  // namespace display
