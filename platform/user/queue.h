// The program's message queue: posted messages, input from the display, paint
// and timer messages, and the wait for the next of them.
#pragma once

#include "../display/backend.h"
#include "win31.h"

#include <functional>
#include <vector>

namespace user {

// A bit of a key message's lParam that Windows leaves reserved: here it says
// that the key typed a character that the Windows character set lacks.
// TranslateMessage then makes no character message, and a window that takes
// characters (WM_GETDLGCODE answers DLGC_WANTCHARS) refuses it with MessageBeep.
constexpr DWORD kUntypableKeyBit = 1u << 25;

void SetBackend(display::Backend* backend);
display::Backend* CurrentBackend();

// Takes the next message into msg, waiting for one when block is set.
// Returns false only when nothing is waiting and block is not set.
bool NextMessage(MSG& msg, bool block, bool remove);

// Drops the messages posted to a window that is going away.
void ForgetWindowMessages(HWND window);
void ClearQueue();

// The dialog manager turns a scripted click on a control into the real
// pointer events it stands for.
using ItemClickResolver = std::function<std::vector<display::InputEvent>(const display::InputEvent&)>;
void SetItemClickResolver(ItemClickResolver resolver);

// Tells the windows that the cursor moved (after SetCursorPos), or that the
// window under it may have changed (one was shown, hidden, moved or
// destroyed): the window under it then gets WM_SETCURSOR and WM_MOUSEMOVE.
void QueueCursorMove();
// The cursor stands at (x, y) and no window has been told of any move yet.
void ResetPointer(int x, int y);

// Keyboard modifier state, as the last input left it.
bool ShiftDown();
bool ControlDown();
bool AltDown();

// Mouse capture: all pointer input goes to this window until released.
void SetCaptureWindow(HWND window);
HWND CaptureWindow();

// Runs a message filter over a message of a modal loop; true when a filter took it.
bool CallMessageFilter(MSG& msg, int code);

}  // namespace user
