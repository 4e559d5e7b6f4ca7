/*
 * Runs the saver's configuration mode on a headless session and looks into its windows while they
 * are open. The constructor prepares the session from script, INI text and help file; run() turns
 * each check into a timer and then enters the program, whose message loops fire the timers before
 * the call returns. Checks wait in one static map under their timer ids, so those that did not
 * fire can be found there afterwards. The other functions serve the checks and tests, reading
 * windows, INI text and traced calls.
 */
#include "config_session.h"

#include "display/input_script.h"
#include "host/entry.h"
#include "password/scramble.h"
#include "resources/pockmark_module.h"
#include "resources/resource_ids.h"
#include "user/dialog.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// How long after the last scripted event or check a dialog may still be open.
constexpr DWORD kGrace = 2000;

// Filled by run() and emptied by RunCheck: a timer callback carries no pointer of the caller's, so
// the timer id has to lead to the check.
std::map<UINT, std::function<void()>>& PendingChecks()
{
    static std::map<UINT, std::function<void()>> checks;
    return checks;
}

// A check's one-shot timer: it goes before the check runs, so a check that
// opens a modal loop of its own is not run twice.
void RunCheck(HWND, UINT, UINT id, DWORD)
{
    KillTimer(0, id);
    auto found = PendingChecks().find(id);
    if (found == PendingChecks().end())
        return;
    // Moved out and erased before it runs, because an entry still in the map after the run counts
    // as a check that did not run.
    std::function<void()> check = std::move(found->second);
    PendingChecks().erase(found);
    check();
}

// Ends whatever dialog outlived the script, so that a broken run fails instead
// of hanging; it fires again every grace period, one dialog at a time.
void CloseLeftOpen(HWND, UINT, UINT, DWORD)
{
    if (HWND dialog = OpenDialog()) {
        ADD_FAILURE() << "\"" << Caption(dialog) << "\" was still open at " << GetTickCount() << " ms";
        EndDialog(dialog, 0);
    }
}

}  // namespace

ConfigSession::ConfigSession(ConfigOptions options)
    : session_(SessionOptions{.trace = true, .script = options.script, .module = &PockmarkModule})
{
    display::InputScript script = display::ParseInputScript(options.script, "<script>");
    // Takes the last event listed as the latest one; an empty script leaves the time at 0.
    if (!script.events.empty())
        lastEvent_ = script.events.back().time;
    if (!options.ini.empty())
        session_.writeIni(options.ini);
    if (options.helpFile)
        std::filesystem::copy_file(std::string(POCKMARK_SOURCE_DIR) + "/resources/control.hlp",
                                   session_.windir() + "/control.hlp");
}

int ConfigSession::run(const char* commandLine, std::vector<TimedCheck> checks)
{
    // Moments are absolute but SetTimer takes a delay, so now is subtracted: at time 0 with the
    // last event at 900, the closing timer gets 2900 ms. The difference is unsigned, so a moment
    // already past would wrap to a huge delay.
    DWORD now = GetTickCount();
    DWORD last = lastEvent_;
    std::vector<UINT> timers;
    for (TimedCheck& timed : checks) {
        UINT id = SetTimer(0, 0, timed.at - now, RunCheck);
        PendingChecks()[id] = std::move(timed.check);
        timers.push_back(id);
        last = std::max(last, timed.at);
    }
    timers.push_back(SetTimer(0, 0, last + kGrace - now, CloseLeftOpen));
    std::string line = commandLine;
    int exitCode = SaverEntry(platform::kInstance, 0, line.data(), SW_SHOWNORMAL);
    for (UINT id : timers)
        KillTimer(0, id);
    // The erase gives 1 for a check still waiting; the closing timer has no entry and gives 0. It
    // also keeps the static map from carrying checks into the next run.
    for (UINT id : timers)
        if (PendingChecks().erase(id))
            ADD_FAILURE() << "a check did not run: the program ended first";
    return exitCode;
}

HWND OpenDialog() { return user::ActiveDialog(); }

HWND HelpWindow()
{
    for (HWND top : user::ZOrder())
        if (IsWindowVisible(top) && !user::IsDialog(top))
            return top;
    return 0;
}

bool Above(HWND a, HWND b)
{
    const std::vector<HWND>& order = user::ZOrder();
    // The order runs from the top down. A window compared with itself, or one not listed, gives
    // false.
    auto at = std::find(order.begin(), order.end(), a);
    return at != order.end() && std::find(at + 1, order.end(), b) != order.end();
}

std::string Caption(HWND window)
{
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int id) { return Caption(GetDlgItem(dialog, id)); }

bool ItemEnabled(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowEnabled(control);
}

int DefaultButton(HWND dialog) { return LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)); }

int FocusedItem(HWND dialog)
{
    HWND focus = GetFocus();
    // The cast restores the sign of a 16-bit id, so 0xFFFF reads as -1.
    return focus && GetParent(focus) == dialog ? static_cast<std::int16_t>(GetWindowWord(focus, GWW_ID)) : 0;
}

std::string StoredForm(const std::string& typed)
{
    char text[64] = {};
    // At most 63 characters are copied, which leaves a zero at the end; copy() adds none itself.
    typed.copy(text, sizeof text - 1);
    NormalizePassword(text);
    return text;
}

std::optional<std::string> IniValue(const std::string& ini, const std::string& section, const std::string& key)
{
    std::istringstream lines(ini);
    std::string current;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        std::size_t equals = line.find('=');
        // The first exact match wins, case included; "Sound=" gives an empty string, not nullopt.
        if (current == section && equals != std::string::npos && line.substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    return std::nullopt;
}

CallTest ArgsAfterHandle(std::vector<std::string> values)
{
    return [values = std::move(values)](const TracedCall& call) {
        // The strict comparison leaves room for the handle: two values need at least three
        // arguments, and further ones are ignored.
        return call.args.size() > values.size() && std::equal(values.begin(), values.end(), call.args.begin() + 1);
    };
}

std::vector<bool> PasswordControlsUsable(HWND dialog)
{
    std::vector<bool> usable;
    for (int id : {IDC_OLDLABEL, IDC_OLDPASSWORD, IDC_NEWLABEL, IDC_NEWPASSWORD, IDC_RETYPELABEL, IDC_RETYPEPASSWORD, IDOK, IDC_PASSWORDHELP, IDCANCEL})
        usable.push_back(ItemEnabled(dialog, id));
    return usable;
}
