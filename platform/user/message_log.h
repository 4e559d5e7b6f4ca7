// A record of the messages handed to window procedures, for tests that pin
// down the order in which windows hear of things. Nothing is recorded unless
// a MessageLog lives; while one does, every message any window's procedure
// is called with is appended to it, in call order.
#pragma once

#include "win31.h"

#include <vector>

namespace user {

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<LoggedMessage>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

    // Called for every message a window procedure is handed.
    static void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<LoggedMessage> messages_;
    MessageLog* outer_;  // the log that was recording before this one, restored when this one ends
};

}  // namespace user
