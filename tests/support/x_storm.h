// Window traffic of another X client, as an attacker at a locked screen
// would make it: for a given time, as fast as the X server takes it, on a
// connection of its own.
#pragma once

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xlib.h>

#include <chrono>

enum class Storm {
    MapUnmap,    // one override-redirect window mapped and unmapped again
    Raise,       // an ordinary window raised again and again
    Popups,      // override-redirect windows made, shown and destroyed, each a new one
    Properties,  // the target's window state and name changed again and again
};

// The storm's name, as a test shows it.
const char* StormName(Storm storm);

// Makes that traffic until `length` has passed and returns how many rounds
// the server took (0 when the display cannot be opened). Its windows cover
// only the top left corner, (0, 0) to (160, 120); target is the window whose
// properties the property storm changes.
long RunStorm(Storm storm, ::Window target, std::chrono::milliseconds length);

// The storm in a process of its own, so that its Xlib state and error
// handling stay apart from the test's; ended and waited for when it goes.
class StormProcess {
public:
    StormProcess(Storm storm, ::Window target, std::chrono::milliseconds length);
    ~StormProcess();
    StormProcess(const StormProcess&) = delete;
    StormProcess& operator=(const StormProcess&) = delete;

    // Waits for the storm's end; its rounds, or -1 when it failed.
    long finish();

private:
    int pid_ = -1;
    int results_ = -1;  // the pipe on which the process reports its rounds
};

#endif
