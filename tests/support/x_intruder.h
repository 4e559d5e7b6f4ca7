// Another X client set against a program's window, as an intruder at a
// locked screen would be: it finds the window, closes, hides, moves or covers
// it, and looks at what is left (stacking, geometry, grabs, its own input).
#pragma once

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

// The mapped top-level window of process pid (its _NET_WM_PID), if any.
std::optional<::Window> WindowOfProcess(Display* x, long pid);

// The same once that window shows; nothing at the wait's deadline.
std::optional<::Window> ShownWindowOfProcess(Display* x, long pid);

// What a window manager's close sends: WM_PROTOCOLS with WM_DELETE_WINDOW.
void SendDeleteWindow(Display* x, ::Window window);

// An override-redirect window over part of the screen, shown at once.
::Window MapOverrideRedirect(Display* x, int left, int top, int width, int height);

// Empty when window is mapped, covers the whole screen exactly and is the
// topmost child of the root; otherwise what is wrong.
std::string CoverageFault(Display* x, ::Window window);

// Whether this client's grabs of the keyboard and of the pointer are both
// refused as AlreadyGrabbed: someone else holds both. A grab that is granted
// is let go at once.
bool BothGrabsHeldElsewhere(Display* x);

// True once someone else holds both grabs; false at the wait's deadline.
bool GrabbedElsewhere(Display* x);

// Whether, within that time, window covers the screen on top and this
// client's grabs are both refused; otherwise fault says what is wrong.
bool LockedWithin(Display* x, ::Window window, std::chrono::milliseconds within, std::string& fault);

#endif
