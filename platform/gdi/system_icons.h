// The system's own icons, which LoadIcon gives for a null instance: the
// program's own 32 x 32 pictures, drawn once on first use.
#pragma once

#include "look.h"
#include "win31.h"

namespace gdi {

// The icon named IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION or
// IDI_ASTERISK; null for any other name. The pictures live as long as the program.
const look::IconImage* SystemIcon(LPCSTR name);

}  // namespace gdi
