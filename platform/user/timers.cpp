/*
 * Keeps the running timers in one list and turns those that are due into WM_TIMER messages.
 * SetTimer adds an entry or replaces the one with the same window and id, and TakeDueTimer
 * delivers one due entry per call and moves its schedule on. When several are due, the one
 * earliest in the list goes first, not the one that has waited longest.
 */
#include "timers.h"

#include "../kernel/clock.h"
#include "../kernel/relay.h"
#include "window.h"

#include <algorithm>
#include <vector>

namespace user {

namespace {

struct Timer {
    HWND window = 0;
    UINT id = 0;
    UINT period = 0;
    TIMERPROC callback = nullptr;
    DWORD due = 0;  // the next tick on the timer's own schedule
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> timers;
    return timers;
}

}  // namespace

bool TakeDueTimer(DWORD now, MSG& msg)
{
    for (Timer& timer : Timers()) {
        if (timer.due > now)
            continue;
        // With due at 100, period 50 and now 230, one message goes out and due moves to 250; the
        // ticks at 150 and 200 are folded in.
        msg = MSG{timer.window, WM_TIMER, static_cast<WPARAM>(timer.id), 0, now, POINT{}};
        // Ticks that fell due while the program was busy merge into this one;
        // the schedule itself stays on multiples of the period.
        while (timer.due <= now)
            timer.due += timer.period;
        return true;
    }
    return false;
}

std::optional<DWORD> NextTimerDue()
{
    std::optional<DWORD> next;
    for (const Timer& timer : Timers())
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}

TIMERPROC TimerCallback(HWND window, UINT id)
{
    for (const Timer& timer : Timers())
        if (timer.window == window && timer.id == id)
            return timer.callback;
    return nullptr;
}

void KillWindowTimers(HWND window) { std::erase_if(Timers(), [&](const Timer& t) { return t.window == window; }); }

void ClearTimers() { Timers().clear(); }

std::size_t LiveTimers() { return Timers().size(); }

}  // namespace user

UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC callback)
{
    kernel::relay::Call call("SetTimer");
    call.hex(window).num(id).num(period).proc(reinterpret_cast<const void*>(callback));
    if (window && !user::Find(window))
        return call.ret<UINT>(0);
    auto& timers = user::Timers();
    if (!window) {
        // A timer without a window gets an id of its own.
        UINT fresh = 1;
        // Takes the lowest free number: with 1 and 3 running, the new timer gets 2. The caller's
        // id is ignored, so this path adds a timer and never replaces one.
        while (std::any_of(timers.begin(), timers.end(), [&](const user::Timer& t) { return !t.window && t.id == fresh; }))
            ++fresh;
        id = fresh;
    }
    // A period of 0 is raised to 1, because the loop in TakeDueTimer would never end if it added
    // 0.
    UINT effective = std::max<UINT>(period, 1);
    DWORD due = kernel::Now() + effective;
    for (user::Timer& timer : timers) {
        if (timer.window == window && timer.id == id) {
            timer = user::Timer{window, id, effective, callback, due};
            // Zero means failure to the caller, so a timer with id 0 reports 1 while its entry
            // keeps 0.
            return call.ret<UINT>(id ? id : 1);
        }
    }
    timers.push_back(user::Timer{window, id, effective, callback, due});
    return call.ret<UINT>(id ? id : 1);
}

BOOL KillTimer(HWND window, UINT id)
{
    kernel::relay::Call call("KillTimer");
    call.hex(window).num(id);
    auto& timers = user::Timers();
    auto removed = std::erase_if(timers, [&](const user::Timer& t) { return t.window == window && t.id == id; });
    return call.ret<BOOL>(removed ? TRUE : FALSE);
}
