// Window classes, windows and dialogs for the saver's 16-bit procedures, and
// the window services whose Win32 forms differ in type.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

HWND ConfigureOwner = nullptr;

}  // namespace

Win32Entry EntryOf(FARPROC procedure)
{
    for (int i = 0; i < ExportedProcedureCount; ++i)
        if (ExportedProcedures[i].procedure == procedure)
            return ExportedProcedures[i].entry;
    return nullptr;
}

ATOM RegisterClass(const WNDCLASS* windowClass)
{
    // Only an exported procedure can be called back.
    Win32Entry entry = EntryOf(reinterpret_cast<FARPROC>(windowClass->lpfnWndProc));
    if (!entry)
        return 0;
    WNDCLASSA win32Class{};
    win32Class.style = windowClass->style;
    win32Class.lpfnWndProc = entry;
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
    if (topLevel)
        KeepScreenUnder(x, y, width, height);
    HWND window = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                    instance, param);
    if (topLevel && !window)
        ForgetScreenUnder();
    return window;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc)
{
    Win32Entry entry = EntryOf(reinterpret_cast<FARPROC>(dialogProc));
    if (!entry)
        return -1;
    return static_cast<int>(::DialogBoxParamA(instance, templateName, owner, entry, 0));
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

SystemMetric GetSystemMetrics(int index)
{
    HWND host = PreviewHost();
    if (host && (index == SM_CXSCREEN || index == SM_CYSCREEN)) {
        RECT client;
        ::GetClientRect(host, &client);
        return {index == SM_CXSCREEN ? client.right : client.bottom};
    }
    return {::GetSystemMetrics(index)};
}

void GetCursorPos(LPPOINT point) { ::GetCursorPos(point); }

void SetCursorPos(int x, int y) { ::SetCursorPos(x, y); }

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
    // In a preview, the display's origin is the host's client area.
    HWND host = PreviewHost();
    if (dc && host && driver && ::lstrcmpiA(driver, "DISPLAY") == 0) {
        POINT origin{0, 0};
        ::ClientToScreen(host, &origin);
        ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    }
    return dc;
}

}  // namespace win16
