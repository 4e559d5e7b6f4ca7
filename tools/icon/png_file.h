// The icon as a PNG with an alpha channel, for the desktop's icon theme: the
// same pixels as the .ico at 32 x 32, scaled for the theme's other sizes, its
// transparent pixels clear.
#pragma once

#include "picture.h"

#include <string>

namespace icon {

// False, with libpng's reason, when the file cannot be written.
bool WritePngFile(const Picture& picture, int size, const std::string& path, std::string& error);

}  // namespace icon
