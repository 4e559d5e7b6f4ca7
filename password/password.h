// Password protection: what its parts share, and the stored form of the
// password.
#pragma once

#include "password/scramble.h"

// A password has at most 20 characters; its buffers hold them and the
// terminator.
constexpr int PasswordMaxLength = 20;
constexpr int PasswordBufferSize = PasswordMaxLength + 1;
