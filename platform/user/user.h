// USER as a whole: starting and stopping it with the platform.
#pragma once

#include "../display/backend.h"

namespace user {

// Registers the built-in window classes and takes input from the backend.
void Startup(display::Backend& backend);
// Destroys what is left (windows, timers, hooks) and forgets the backend.
void Shutdown();

}  // namespace user
