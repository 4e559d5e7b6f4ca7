// Time since start-up, as the display backend keeps it: real time on a real
// display, virtual time in a headless run.
#pragma once

#include "win31.h"

namespace kernel {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the platform started.
    virtual DWORD now() const = 0;
};

// The clock in force; until one is set, time stands at 0.
void SetClock(const Clock* clock);
DWORD Now();

// What GetTickCount reports at start-up (POCKMARK_TICKS).
void SetTickBase(DWORD ticks);

}  // namespace kernel
