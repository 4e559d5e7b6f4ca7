// The one header the saver includes, for the Win32 build: the real Windows
// header, and under it what Windows 3.1 did differently, so that the saver's
// sources compile unchanged.
//
// The differences, each kept by the layer in win32/layer/:
// - WPARAM is 16 bits, and messages reach the saver's procedures packed as
//   Windows 3.1 packed them (WM_COMMAND, WM_HSCROLL, WM_VSCROLL, WM_ACTIVATE); each
//   exported procedure has a Win32 entry that repacks what the system sends;
// - the exports: the module exports those entries under the procedures'
//   names, and window classes and dialogs are given the entries;
// - FARPROC is any procedure's address, and MakeProcInstance has nothing to
//   make: a Win32 procedure reaches its data without an instance thunk;
// - the message filter takes the message record itself (SetWindowsHook,
//   DefHookProc and UnhookWindowsHook over the Win32 hook chain);
// - GetPrivateProfileInt answers a 16-bit number, and "control.ini" is kept
//   where the user may write it: %APPDATA%\Pockmark\control.ini;
// - handles are pointers: GetWindowWord gives a window or an instance, and a
//   handle sent in wParam travels whole;
// - a procedure's address is a plain one: the saver keeps the addresses of
//   services (SetCursor, SetFocus, PostQuitMessage) in its own pointers,
//   which on 32-bit Windows have another calling convention than the
//   system's, so those services are reached through plain procedures here;
// - Pen Windows is absent;
// - sndPlaySound comes from winmm as it is;
// - a new top-level window shows the screen that was under it, as a window
//   that erases nothing did on Windows 3.1;
// - the screen is every monitor's, the virtual screen: its size answers the
//   saver's questions about the screen's, and the saver's screen coordinates
//   (windows placed, the cursor, the display's DC) start at its top left;
// - a previous instance: Win32 gives none, so a running saver (/s) holds a
//   named mutex, and a second one is given the first as its previous instance;
// - the screen-saver preview: while the saver runs inside a window that the
//   system gave (/p), that window stands for the screen.
//
// The layer's own sources define POCKMARK_WIN16_LAYER before including this
// header: they then see the Win32 names as Windows declares them, and the
// 16-bit ones in namespace win16.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// Names that Windows gives as macros of its own; here they are the 16-bit ones.
#undef WNDCLASS
#undef RegisterClass
#undef CreateWindowEx
#undef DefWindowProc
#undef PostMessage
#undef SendDlgItemMessage
#undef DialogBox
#undef SetWindowsHook
#undef DefHookProc
#undef MakeProcInstance
#undef FreeProcInstance
#undef CreateDC
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef WritePrivateProfileString


namespace win16 {

typedef WORD WPARAM;
// Any procedure's address; the caller casts it back to the procedure's own type.
typedef void (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPMSG message);

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// A system metric: a number, or for SM_PENWINDOWS the module of Pen Windows,
// which Win32 does not have.
struct SystemMetric {
    int value;
    operator int() const { return value; }
    explicit operator HMODULE() const { return nullptr; }
};

// A window word that held a handle: on Win32 the handle itself.
struct WindowWord {
    LONG_PTR value;
    operator HWND() const { return reinterpret_cast<HWND>(value); }
    operator HINSTANCE() const { return reinterpret_cast<HINSTANCE>(value); }
};

typedef void (*REGISTERPENAPP)(WORD wFlags, BOOL fRegister);

// Windows and messages
ATOM RegisterClass(const WNDCLASS* windowClass);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, HICON icon, LPARAM lParam);
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
HWND GetActiveWindow();
WindowWord GetWindowWord(HWND window, int index);
SystemMetric GetSystemMetrics(int index);
void GetCursorPos(LPPOINT point);
void SetCursorPos(int x, int y);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
inline HCURSOR SetCursor(HCURSOR cursor) { return ::SetCursor(cursor); }
inline HWND SetFocus(HWND window) { return ::SetFocus(window); }
inline void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

// The message filter
HOOKPROC SetWindowsHook(int filterType, HOOKPROC filter);
BOOL UnhookWindowsHook(int filterType, HOOKPROC filter);
LRESULT DefHookProc(int code, WPARAM wParam, LPMSG message, HOOKPROC* nextFilter);

// Procedures and modules
inline FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
inline void FreeProcInstance(FARPROC) {}
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Drawing
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);

// Settings
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

}  // namespace win16

#define RPA_DEFAULT 1
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)

#ifndef POCKMARK_WIN16_LAYER
#define WPARAM win16::WPARAM
#define FARPROC win16::FARPROC
#define WNDPROC win16::WNDPROC
#define DLGPROC win16::DLGPROC
#define HOOKPROC win16::HOOKPROC
#define WNDCLASS win16::WNDCLASS
#define REGISTERPENAPP win16::REGISTERPENAPP
#define RegisterClass win16::RegisterClass
#define CreateWindowEx win16::CreateWindowEx
#define DefWindowProc win16::DefWindowProc
#define PostMessage win16::PostMessage
#define SendDlgItemMessage win16::SendDlgItemMessage
#define DialogBox win16::DialogBox
#define GetActiveWindow win16::GetActiveWindow
#define GetWindowWord win16::GetWindowWord
#define GetSystemMetrics win16::GetSystemMetrics
#define GetCursorPos win16::GetCursorPos
#define SetCursorPos win16::SetCursorPos
#define MoveWindow win16::MoveWindow
#define SetCursor win16::SetCursor
#define SetFocus win16::SetFocus
#define PostQuitMessage win16::PostQuitMessage
#define SetWindowsHook win16::SetWindowsHook
#define UnhookWindowsHook win16::UnhookWindowsHook
#define DefHookProc win16::DefHookProc
#define MakeProcInstance win16::MakeProcInstance
#define FreeProcInstance win16::FreeProcInstance
#define GetProcAddress win16::GetProcAddress
#define CreateDC win16::CreateDC
#define GetPrivateProfileInt win16::GetPrivateProfileInt
#define GetPrivateProfileString win16::GetPrivateProfileString
#define WritePrivateProfileString win16::WritePrivateProfileString
#endif
