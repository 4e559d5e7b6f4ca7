// Each window's system menu. Only what the dialogs use is kept: whether its
// Close item can be chosen.
#pragma once

#include "win31.h"

namespace user {

bool CloseEnabled(HWND window);
void ForgetSystemMenu(HWND window);

}  // namespace user
