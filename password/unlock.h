// The unlock gate: whether the running saver may close, asking for the
// password first when protection is on.
#pragma once

#include "win31.h"

#include <cstdint>

// The caption of the password prompt, of its notice and of the help-failure
// message: the saver's name as the desktop settings list it.
constexpr int SaverTitleSize = 40;
extern char SaverTitle[SaverTitleSize];

// 1 exactly while the prompt runs its incorrect-password notice.
extern WORD NoticeUp;
// 0 when the notice starts, 1 from its first command on.
extern WORD NoticeEnding;

// 1 when the saver may close: protection is off, or the right password was
// confirmed in the prompt, which runs owned by window. 0 otherwise.
std::int16_t RequestUnlock(HWND window);

// Where a dialog of rectangle r goes to stand centred on a W x H screen, in
// the screen's signed 16-bit arithmetic.
POINT CentredOrigin(const RECT& r, std::int16_t W, std::int16_t H);
