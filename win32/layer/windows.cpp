// Window classes, windows and dialogs for the saver's 16-bit procedures, and
// the window services whose Win32 forms differ in type.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

HWND ConfigureOwner = nullptr;

}  // namespace

const ExportedProcedure* ExportOf(FARPROC procedure)
{
    for (int i = 0; i < ExportedProcedureCount; ++i)
        if (ExportedProcedures[i].procedure == procedure)
            return &ExportedProcedures[i];
    return nullptr;
}

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    // Only an exported procedure can be called back.
    const ExportedProcedure* exported = ExportOf(reinterpret_cast<FARPROC>(windowClass->lpfnWndProc));
    if (!exported || !exported->windowEntry)
        return 0;
    WNDCLASSA win32Class{};
    win32Class.style = windowClass->style;
    win32Class.lpfnWndProc = exported->windowEntry;
    win32Class.cbClsExtra = windowClass->cbClsExtra;
    win32Class.cbWndExtra = windowClass->cbWndExtra;
    win32Class.hInstance = windowClass->hInstance;
    win32Class.hIcon = windowClass->hIcon;
    win32Class.hCursor = windowClass->hCursor;
    win32Class.hbrBackground = windowClass->hbrBackground;
    win32Class.lpszMenuName = windowClass->lpszMenuName;
    win32Class.lpszClassName = windowClass->lpszClassName;
    return ::RegisterClassA(&win32Class);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // In a preview a window of the program's own becomes a child of the host,
    // which stands for the screen.
    if (PreviewHost() && !parent) {
        exStyle &= ~WS_EX_TOPMOST;
        style = (style & ~WS_POPUP) | WS_CHILD;
        parent = PreviewHost();
    }
    const bool topLevel = !(style & WS_CHILD);
    if (topLevel) {
        // The saver's screen is the virtual screen, from its origin.
        POINT origin = ScreenOrigin();
        x += origin.x;
        y += origin.y;
        KeepScreenUnder(x, y, width, height);
    }
    HWND window = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                    instance, param);
    if (topLevel && !window)
        ForgetScreenUnder();
    return window;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc)
{
    const ExportedProcedure* exported = ExportOf(reinterpret_cast<FARPROC>(dialogProc));
    if (!exported || !exported->dialogEntry)
        return -1;
    return static_cast<int>(::DialogBoxParamA(instance, templateName, owner, exported->dialogEntry, 0));
}

void SetConfigureOwner(HWND owner) { ConfigureOwner = owner; }

HWND GetActiveWindow()
{
    // Before the program has an active window of its own, the window that
    // started a configuration with /c:HWND counts as the active one.
    HWND active = ::GetActiveWindow();
    if (!active && ConfigureOwner && ::IsWindow(ConfigureOwner))
        return ConfigureOwner;
    return active;
}

WindowWord GetWindowWord(HWND window, int index)
{
    switch (index) {
    case GWW_HINSTANCE:
        return {::GetWindowLongPtrA(window, GWLP_HINSTANCE)};
    case GWW_HWNDPARENT:
        return {::GetWindowLongPtrA(window, GWLP_HWNDPARENT)};
    default:
        return {::GetWindowWord(window, index)};
    }
}

POINT ScreenOrigin()
{
    POINT origin{0, 0};
    if (HWND host = PreviewHost())
        ::ClientToScreen(host, &origin);
    else
        origin = POINT{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)};
    return origin;
}

SystemMetric GetSystemMetrics(int index)
{
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return {::GetSystemMetrics(index)};
    // The screen is the host's client area in a preview, else every monitor.
    if (HWND host = PreviewHost()) {
        RECT client;
        ::GetClientRect(host, &client);
        return {index == SM_CXSCREEN ? client.right : client.bottom};
    }
    return {::GetSystemMetrics(index == SM_CXSCREEN ? SM_CXVIRTUALSCREEN : SM_CYVIRTUALSCREEN)};
}

void GetCursorPos(LPPOINT point)
{
    ::GetCursorPos(point);
    POINT origin = ScreenOrigin();
    point->x -= origin.x;
    point->y -= origin.y;
}

void SetCursorPos(int x, int y)
{
    POINT origin = ScreenOrigin();
    ::SetCursorPos(x + origin.x, y + origin.y);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // A top-level window is placed on the saver's screen; a child in its parent.
    if (!(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) {
        POINT origin = ScreenOrigin();
        x += origin.x;
        y += origin.y;
    }
    return ::MoveWindow(window, x, y, width, height, repaint);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    // No module, no procedure: Pen Windows is absent.
    if (!module)
        return nullptr;
    return reinterpret_cast<FARPROC>(::GetProcAddress(module, procName));
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    HDC dc = ::CreateDCA(driver, device, output, static_cast<const DEVMODEA*>(initData));
    // The display's origin is the saver's screen's: the virtual screen's top
    // left, or in a preview the host's client area.
    if (dc && driver && ::lstrcmpiA(driver, "DISPLAY") == 0) {
        POINT origin = ScreenOrigin();
        ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    }
    return dc;
}

}  // namespace win16
