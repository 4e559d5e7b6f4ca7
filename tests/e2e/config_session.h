// Configuration mode run inside the test program: the real entry and dialog
// procedures on a headless platform, input from a script, and checks that run
// at chosen moments of virtual time while the dialogs are open.
#pragma once

#include "resources/resource_ids.h"
#include "support/session.h"
#include "trace_calls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TimedCheck {
    DWORD at;                     // ms of virtual time; keep it apart from the script's own moments
    std::function<void()> check;  // runs inside the modal loop of whatever dialog is open then
};

struct ConfigOptions {
    std::string script;
    std::string ini;        // control.ini before the run; empty: no file
    bool helpFile = false;  // put control.hlp into the Windows directory
};

class ConfigSession {
public:
    explicit ConfigSession(ConfigOptions options);

    // Runs the program's entry with the command line. A dialog still open a
    // while after the last event is ended, and counts as a failure.
    int run(const char* commandLine, std::vector<TimedCheck> checks = {});

    HeadlessSession& session() { return session_; }

private:
    HeadlessSession session_;
    DWORD lastEvent_ = 0;
};

// The dialog or message box that takes input now; 0 when none is open.
HWND OpenDialog();
// The help window, when one is shown: the visible top-level window that is no dialog.
HWND HelpWindow();
// Whether window a is above window b on the screen.
bool Above(HWND a, HWND b);

std::string Caption(HWND window);
std::string ItemText(HWND dialog, int id);
bool ItemEnabled(HWND dialog, int id);
// The id of the default push button, the one Enter presses.
int DefaultButton(HWND dialog);
// The id of the control with the keyboard focus; 0 when the focus is elsewhere.
int FocusedItem(HWND dialog);

// What the stored form of a typed password is.
std::string StoredForm(const std::string& typed);

// The value of a key in a section of an INI text, as the program wrote it;
// nothing when the key is not there.
std::optional<std::string> IniValue(const std::string& ini, const std::string& section, const std::string& key);

// A test of a traced call whose arguments after the first (a handle, which
// differs from run to run) begin with these values, as the trace writes them.
CallTest ArgsAfterHandle(std::vector<std::string> values);

// Which of old label, old field, new label, new field, retype label, retype
// field, OK, Help and Cancel of the change-password dialog can be used.
std::vector<bool> PasswordControlsUsable(HWND dialog);
