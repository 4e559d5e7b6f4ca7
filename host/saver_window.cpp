/*
 * Registers the saver's window class and creates one topmost, frameless popup over the whole
 * screen, leaving its handle in SaverWindow. For a second copy of the program nothing is
 * registered or created.
 */
#include "host/saver_window.h"

#include "host/dismissal.h"
#include "host/exports.h"
#include "resources/resource_ids.h"

namespace {

constexpr char SaverClassName[] = "WindowsScreenSaverClass";

}  // namespace

WORD CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance)
{
    if (previousInstance)
        return 0;
    WNDCLASS saverClass;
    saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.cbClsExtra = 0;
    saverClass.cbWndExtra = 0;
    saverClass.hInstance = instance;
    saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_POCKMARK));
    // With no class cursor, the pointer's shape over the window is left to the window procedure.
    saverClass.hCursor = 0;
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszMenuName = nullptr;
    saverClass.lpszClassName = SaverClassName;
    if (!RegisterClass(&saverClass))
        return 0;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    // CreateWindowEx sends messages to SCREENSAVERPROC before it returns, so those arrive before
    // this assignment.
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                                 instance, nullptr);
    return SaverWindow ? 1 : 0;
}
