// Message sequences as the windows heard them, for tables of Windows facts:
// while a Sequence lives, the platform's message log records every message
// handed to a window procedure; taken, it reads as lines such as
// "top WM_ACTIVATE WA_ACTIVE other" with the windows by the names a test gave them.
#pragma once

#include "user/message_log.h"
#include "win31.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Sequence {
public:
    // Only these messages are kept; the tables say which and why.
    explicit Sequence(std::set<UINT> kept) : kept_(std::move(kept)) {}

    void name(HWND window, std::string name);
    // The dialog and each of its controls, the controls by the names given for their ids.
    void nameDialog(HWND dialog, const std::string& name, const std::map<int, std::string>& controls);

    // The kept messages so far, one line each, in order; the log starts again empty.
    std::vector<std::string> take();

    // Ends the current action's row of rows().
    void cut();
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }

    // While it lives, the dialog manager's modal loops cut a row before each
    // key or button that goes down (not Shift, Ctrl or Alt themselves), so that
    // each scripted input is a row of its own.
    class CutAtInput {
    public:
        explicit CutAtInput(Sequence& sequence);
        ~CutAtInput();
        CutAtInput(const CutAtInput&) = delete;
        CutAtInput& operator=(const CutAtInput&) = delete;
    };

private:
    std::string windowName(HWND window) const;
    std::string line(const user::LoggedMessage& message) const;

    std::set<UINT> kept_;
    std::map<HWND, std::string> names_;
    std::map<HWND, std::string> classes_;  // of the named windows, read while they live
    std::vector<std::vector<std::string>> rows_;
    user::MessageLog log_;
};
