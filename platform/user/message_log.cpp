/*
 * Logs nest through one global pointer: only the innermost living log records, so logs must end in
 * reverse order of their creation.
 */
#include "message_log.h"

namespace user {

namespace {

MessageLog* g_recording = nullptr;

}  // namespace

MessageLog::MessageLog() : outer_(g_recording) { g_recording = this; }

MessageLog::~MessageLog() { g_recording = outer_; }

void MessageLog::Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_recording)
        g_recording->messages_.push_back(LoggedMessage{window, message, wParam, lParam});
}

}  // namespace user
