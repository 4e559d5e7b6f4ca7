// The full-screen saver window: its class and its creation.
#pragma once

#include "win31.h"

// 1 when the saver window exists, 0 when another copy of the program runs or
// the class or window cannot be made.
WORD CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);
