#include "host/dismissal.h"

#include "password/unlock.h"

#include <cstdlib>

HWND SaverWindow = 0;
WORD MouseOriginSet = 0;
POINT MouseOrigin = {0, 0};
WORD UnlockPending = 0;

DismissalServices Dismissal = {GetCursorPos, SetCursorPos, SetCursor,      PostMessage,
                               PostQuitMessage, SetFocus, DefWindowProc, RequestUnlock};

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        // The saver is gone: the message loop ends with 0.
        Dismissal.postQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        // Losing the activation counts as mouse travel.
        if (wParam == 0)
            return TestMouseTravel(window, message, wParam, lParam);
        break;
    case WM_SETCURSOR:
        // No cursor over the saver.
        Dismissal.setCursor(0);
        break;
    case WM_NCACTIVATE:
        // The window stays active, unless a close attempt is asking for the password.
        if (wParam == 0 && UnlockPending == 0)
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return AttemptClose(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // The system may neither close the saver nor start another one.
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
            return 0;
        break;
    case WM_MOUSEMOVE:
        return TestMouseTravel(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NudgeCursor();
        return AttemptClose(window, message, wParam, lParam);
    default:
        break;
    }
    return Dismissal.defWindowProc(window, message, wParam, lParam);
}

LRESULT TestMouseTravel(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (MouseOriginSet == 0) {
        // The first report only records where the cursor is.
        Dismissal.getCursorPos(&MouseOrigin);
        MouseOriginSet = 1;
        return Dismissal.defWindowProc(window, message, wParam, lParam);
    }
    POINT now;
    Dismissal.getCursorPos(&now);
    std::int16_t dx = static_cast<std::int16_t>(std::abs(static_cast<std::int16_t>(now.x - MouseOrigin.x)));
    std::int16_t dy = static_cast<std::int16_t>(std::abs(static_cast<std::int16_t>(now.y - MouseOrigin.y)));
    // Small movements add up: the origin stays until the cursor is more than 3 pixels away.
    if (dx + dy <= 3)
        return Dismissal.defWindowProc(window, message, wParam, lParam);
    return AttemptClose(window, message, wParam, lParam);
}

void NudgeCursor()
{
    POINT pressed;
    Dismissal.getCursorPos(&pressed);
    Dismissal.setCursorPos(pressed.x + 1, pressed.y + 1);
    POINT landed;
    Dismissal.getCursorPos(&landed);
    bool missed = landed.x != pressed.x + 1 && landed.y != pressed.y + 1;
    Dismissal.setCursorPos(missed ? pressed.x - 1 : pressed.x + 1, pressed.y - 1);
}

LRESULT AttemptClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One prompt at a time: input that arrives while it is up asks nothing.
    if (UnlockPending != 0)
        return 0;
    UnlockPending = 1;
    if (Dismissal.requestUnlock(SaverWindow) != 0) {
        Dismissal.postMessage(window, WM_CLOSE, 0, 0);
    } else {
        UnlockPending = 0;
        Dismissal.setFocus(window);
        if (message == WM_MOUSEMOVE)
            MouseOriginSet = 0;
    }
    return Dismissal.defWindowProc(window, message, wParam, lParam);
}
