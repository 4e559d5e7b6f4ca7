// The saver window's default handling: it hides the cursor, keeps the window
// active, refuses the system's close and screen-saver commands, and turns a
// key, a button or mouse travel into a close attempt.
//
// The rules depend only on the message, its wParam, cursor positions, the
// unlock gate's answer and the state below, so the services they use are
// reached through a table that tests can replace to drive and observe them.
#pragma once

#include "win31.h"

#include <cstdint>

// The saver window; the owner of the password prompt. 0 outside saver mode.
extern HWND SaverWindow;

// Mouse travel is measured from MouseOrigin while MouseOriginSet is nonzero.
extern WORD MouseOriginSet;
extern POINT MouseOrigin;
// Nonzero from the start of a close attempt until the gate refuses.
extern WORD UnlockPending;

struct DismissalServices {
    void (*getCursorPos)(LPPOINT point);
    void (*setCursorPos)(int x, int y);
    HCURSOR (*setCursor)(HCURSOR cursor);
    BOOL (*postMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void (*postQuitMessage)(int exitCode);
    HWND (*setFocus)(HWND window);
    LRESULT (*defWindowProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::int16_t (*requestUnlock)(HWND window);
};

// The platform's services and the unlock gate, unless a test has put others in.
extern DismissalServices Dismissal;

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TestMouseTravel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void NudgeCursor();
LRESULT AttemptClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
