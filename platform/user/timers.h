// Window timers. A timer's ticks that fall due while the program is busy merge
// into one WM_TIMER.
#pragma once

#include "win31.h"

#include <optional>

namespace user {

// The first timer that is due at now, marked as delivered; false when none is.
bool TakeDueTimer(DWORD now, MSG& msg);
// When the next timer falls due, if any runs.
std::optional<DWORD> NextTimerDue();
// The callback of a window's timer, or null.
TIMERPROC TimerCallback(HWND window, UINT id);
void KillWindowTimers(HWND window);
void ClearTimers();
std::size_t LiveTimers();

}  // namespace user
