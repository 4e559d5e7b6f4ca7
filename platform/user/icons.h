// Icons: the module's icon resources and the system's own icons, as USER
// objects that the icon control and message boxes draw.
#pragma once

#include "../gdi/look.h"
#include "win31.h"

namespace user {

// The picture behind an icon handle, or null.
const gdi::look::IconImage* IconImageOf(HICON icon);

}  // namespace user

namespace user {
// Forgets the loaded icons (the handle table was cleared).
void ForgetIcons();
}  // namespace user
