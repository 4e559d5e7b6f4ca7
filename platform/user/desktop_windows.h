// Top-level windows that are windows of their own on the user's desktop
// (configuration outside the saver): the backend is told how they stand, and
// what the window manager does to them comes back as activation and moves.
#pragma once

#include "win31.h"

namespace user {

// Tells a backend that shows windows of its own which top-level windows are
// shown, where, in what order, and which one is active.
void ArrangeDesktopWindows();

// The window manager gave the window the keyboard focus: it is activated. A
// window disabled by its dialog passes the activation on to that dialog,
// which comes to the front, as a click on a disabled owner does in Windows.
void DesktopActivated(HWND window);
// The window manager moved the window: it is moved there as by MoveWindow.
void DesktopMoved(HWND window, int x, int y);

}  // namespace user
