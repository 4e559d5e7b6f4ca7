// Pen Windows, as far as the saver looks for it: a stand-in module that is
// there only when POCKMARK_PENWINDOWS=1 (a knob for tests), whose one export
// RegisterPenApp records the registration.
#pragma once

#include "win31.h"

namespace kernel {

// The stand-in's module handle, or 0 when Pen Windows is absent.
HMODULE PenWindowsModule();
// Its export of that name (RegisterPenApp), or null; null too when it is absent.
FARPROC PenWindowsProcAddress(LPCSTR name);
// Whether the program is registered as pen-aware: the last RegisterPenApp's flag.
bool PenAppRegistered();
// Forgets the registration (the module starts or ends).
void ResetPenWindows();

}  // namespace kernel
