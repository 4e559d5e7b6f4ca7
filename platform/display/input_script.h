// The input script of a headless run (POCKMARK_INPUT): keyboard and mouse
// events at fixed moments of virtual time, one line each.
//
//   TIME EVENT ARGS...      TIME in ms since start-up, never less than the line before
//   move X Y                click X Y [left|right|middle]
//   down B / up B           key [Shift+][Ctrl+][Alt+]NAME
//   text STRING             item ID [left|right|pageleft|pageright|thumb=N]
//   shot NAME
//
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include "backend.h"

#include <string>
#include <string_view>
#include <vector>

namespace display {

struct ScriptEvent {
    DWORD time = 0;  // when it is delivered, in ms of virtual time
    InputEvent event;
};

// Limits that keep a script's memory small: a script file holds at most
// kMaxScriptBytes, and a script at most kMaxScriptEvents events.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
constexpr std::size_t kMaxScriptEvents = 100000;

// The events of a script, or what is wrong with its first bad line.
struct InputScript {
    std::vector<ScriptEvent> events;
    std::string error;  // "FILE:LINE: what is wrong"; empty when the script is good

    bool ok() const { return error.empty(); }
};

// A line expands into the events a person's hands make: click into a move, a
// button down and up; key into a key down and up; text (UTF-8) into a key
// down and up for every character, typed as its code page 1252 byte, with the
// US keyboard's virtual keys; a character that the code page lacks is an error. The key down
// carries the character typed, the key up none. Events keep the order of
// their lines. Coordinates are not held on the screen here; the display does
// that when it delivers them.
InputScript ParseInputScript(std::string_view text, std::string_view fileName);

// Reads the file and parses it; a file that cannot be read, is not a regular
// file (it is opened without waiting, so a FIFO cannot hang it) or is larger
// than kMaxScriptBytes is an error too.
InputScript LoadInputScript(const std::string& path);

}  // namespace display
