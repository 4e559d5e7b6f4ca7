// The mouse cursor: where it is, held on the screen, and whether it shows.
#pragma once

#include "win31.h"

namespace user {

POINT CursorPosition();
// Moves the cursor without telling anyone (the pointer itself moved there).
void TrackCursor(int x, int y);

}  // namespace user

namespace user {
// Back to no shape and no arrow object (the handle table was cleared).
void ResetCursorState();
}  // namespace user
