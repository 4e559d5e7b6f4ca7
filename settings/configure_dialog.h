// The configuration dialog: holes per cycle, sound, and password protection
// with the button that sets the password.
#pragma once

#include "win31.h"

// Runs the dialog modally, owned by the active window when ownerWanted is
// nonzero. 1 whenever the dialog procedure's instance could be made, 0 otherwise.
WORD RunConfigureDialog(HINSTANCE instance, WORD ownerWanted);
// The step before the dialog shows; it opens only when this answers nonzero.
BOOL PrepareConfigureDialog(HINSTANCE instance);
