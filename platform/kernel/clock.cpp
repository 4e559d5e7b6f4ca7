/*
 * GetTickCount adds a settable base to the reading of a borrowed clock, and the DWORD sum wraps to
 * 0 past 0xFFFFFFFF.
 */
#include "clock.h"

#include "relay.h"

namespace kernel {

namespace {
const Clock* g_clock = nullptr;
DWORD g_tickBase = 0;
}  // namespace

void SetClock(const Clock* clock) { g_clock = clock; }

DWORD Now() { return g_clock ? g_clock->now() : 0; }

void SetTickBase(DWORD ticks) { g_tickBase = ticks; }

}  // namespace kernel

DWORD GetTickCount()
{
    kernel::relay::Call call("GetTickCount");
    return call.ret(kernel::g_tickBase + kernel::Now());
}
