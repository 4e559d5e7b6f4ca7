// The command lines with which Windows starts a screen saver, beyond the
// saver's own switches: /p HWND or /p:HWND (preview inside that window),
// /c:HWND (configure, owned by that window) and /a HWND or /a:HWND (change
// the password), and the saver's own /s, which runs one copy at a time. Case
// is ignored; the window is a decimal number.
#pragma once

#include <cstdint>

enum class SaverCommand {
    Entry,           // anything else: the command line goes to the saver's entry as it is
    Saver,           // "/s", "-s" or "s": the saver, one at a time; also to the entry as it is
    Preview,         // run the effect inside the window
    ConfigureOwned,  // configure, owned by the window
    ChangePassword,  // the change-password dialog, owned by the window
};

struct ParsedCommandLine {
    SaverCommand command;
    std::uintptr_t window;  // 0 when the switch named no window
};

ParsedCommandLine ParseCommandLine(const char* commandLine);
