// The one header the saver includes: the Windows 3.1 services that Pockmark
// runs on, as this project's platform provides them on Linux.
//
// Sizes follow the 16-bit system: WORD, UINT, WPARAM and handles are 16 bits,
// LONG, LPARAM and LRESULT 32 bits. Procedure addresses are native function
// pointers, so a "far pointer" here is as wide as the host makes it.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Types

typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint16_t UINT;
// Sixteen bits wide, so a flag test stored in it loses its high bits: style & WS_VISIBLE is
// 0x10000000, which becomes 0 here. Compare with 0 before storing.
typedef std::int16_t BOOL;
typedef std::int32_t LONG;
typedef WORD WPARAM;
typedef LONG LPARAM;
typedef LONG LRESULT;
// Wide enough for a procedure's address, as in 64-bit Windows.
typedef std::intptr_t LONG_PTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;

// Every handle kind below is this same WORD, so the compiler accepts a brush where a window is
// wanted, and functions can't be overloaded on handle type.
typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HRSRC;
typedef HANDLE HGLOBAL;
typedef HANDLE HTASK;

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Declared ahead of its definition because HOOKPROC takes a pointer to it.
struct MSG;
typedef MSG* LPMSG;

// Any procedure's address, as procedure instances and exports carry it; the
// caller casts it back to the procedure's own type.
typedef void (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Returns 16 bits where WNDPROC returns 32, so the two types are distinct, and a procedure must be
// called through its own one.
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// A message filter receives the message record itself: a native pointer does
// not fit the 32-bit lParam that carried it on the 16-bit system.
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPMSG message);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);

struct POINT {
    std::int16_t x;
    std::int16_t y;
};
typedef POINT* LPPOINT;

// Unlike gdi::Rect, whose edges are int, these edges hold -32768 to 32767; a larger coordinate
// changes value when it is stored here.
struct RECT {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};
typedef RECT* LPRECT;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    // Either name may be a number made by MAKEINTRESOURCE instead of text, so test it with
    // IS_INTRESOURCE before reading characters through it.
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// ---------------------------------------------------------------------------
// Helpers of the 16-bit system

#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
// The result is unsigned. A packed coordinate of -5 comes out as 65531 and has to be cast to
// std::int16_t to be negative again.
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
// Both halves are cut to a WORD first, so a negative low half can't spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF. A high half of 0x8000 or more makes the result negative.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) MAKELONG(lo, hi)
// A resource named by number travels in a name pointer whose high part is 0.
#define MAKEINTRESOURCE(i) ((LPCSTR)(std::uintptr_t)(WORD)(i))
// Looks at the pointer's value alone and reads no memory. A null pointer passes as well, so where
// null has a meaning of its own it must be tested first.
#define IS_INTRESOURCE(p) (((std::uintptr_t)(p) >> 16) == 0)

// ---------------------------------------------------------------------------
// Window messages

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// GetMessage returns 0 when it takes this message, which is what ends a message loop; it is not
// dispatched to a window.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
// Arrives before WM_CREATE, just as WM_NCDESTROY arrives after WM_DESTROY; per-window data that
// other messages still use is best freed at WM_NCDESTROY.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// Numbers from here on belong to the window's class, so they overlap: 0x0401 is DM_SETDEFID to a
// dialog, STM_GETICON to a static, EM_SETSEL to an edit field and BM_SETCHECK to a button. Sent to
// the wrong kind of window, a message is taken for another.
#define WM_USER 0x0400

// Messages of dialogs and controls
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// The marker tells a default id of 0 from no default id at all. With id 1 the answer is
// 0x534B0001: check HIWORD, then take LOWORD.
#define DC_HASDEFID 0x534B  // high word of DM_GETDEFID's answer when a default id is set
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)
#define EM_SETSEL (WM_USER + 1)
#define EM_LIMITTEXT (WM_USER + 21)
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

// Notification codes carried in the high word of a WM_COMMAND's lParam
#define BN_CLICKED 0
// WPARAM has room for the control's id alone. Code written for 32-bit Windows that looks for the
// notification in HIWORD(wParam) would get 0 here, which reads as BN_CLICKED.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300

// Key and button state carried in the wParam of mouse messages
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// Hit-test codes
#define HTERROR (-2)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTSYSMENU 3
#define HTCAPTION 2

// WM_ACTIVATE states
#define WA_INACTIVE 0
#define WA_ACTIVE 1
// Activation by mouse has its own value, so test for activation with != WA_INACTIVE; a comparison
// with WA_ACTIVE misses clicks.
#define WA_CLICKACTIVE 2

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
// This bit and DLGC_DEFPUSHBUTTON let dialog code find the push buttons and see which one is the
// default now, before it moves the default with BM_SETSTYLE.
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---------------------------------------------------------------------------
// System commands

#define SC_SIZE 0xF000
// Windows uses the low four bits of WM_SYSCOMMAND's wParam itself, so mask with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// ---------------------------------------------------------------------------
// Styles

#define WS_OVERLAPPED 0x00000000L
// WS_OVERLAPPED is 0 and can't be tested with a mask; a window is overlapped when neither this bit
// nor WS_CHILD is set.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER and WS_DLGFRAME together. A plain border alone makes style & WS_CAPTION
// non-zero, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// WS_GROUP and WS_TABSTOP reuse the bits of WS_MINIMIZEBOX and WS_MAXIMIZEBOX. They describe
// controls in a dialog, the box styles windows with a caption, so look at the kind of window
// before reading them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_SAVEBITS 0x0800

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
// In a dialog template this bit says that a point size and a typeface name follow the caption. A
// reader that ignores it looks for the first control at the wrong place.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
// Button types are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bit of BS_DEFPUSHBUTTON
// (1). Mask with this, then compare for equality.
#define BS_TYPEMASK 0x0FL

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
// Leaves SS_NOPREFIX out, which combines with a type: 0x8C & 0x1F is 0x0C, SS_LEFTNOWORDWRAP.
#define SS_TYPEMASK 0x1FL

#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

// ---------------------------------------------------------------------------
// Window words and longs

#define GWL_WNDPROC (-4)
// The same index as GWL_WNDPROC, but meant for the LongPtr functions: GetWindowLong returns 32
// bits, too few for a procedure's address on a 64-bit host.
#define GWLP_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// ---------------------------------------------------------------------------
// System metrics

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXHSCROLL 21
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
// On Windows this metric is the module handle of Pen Windows, or 0 without it, and not a size;
// GetProcAddress can look up the REGISTERPENAPP procedure in that module.
#define SM_PENWINDOWS 41

// ---------------------------------------------------------------------------
// ShowWindow commands

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

// ---------------------------------------------------------------------------
// Dialog results and controls

#define IDOK 1
// Dialogs also report the Escape key as a WM_COMMAND with this id, and Enter as one with IDOK when
// no other default is set, even if the dialog has no such button.
#define IDCANCEL 2

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
// The icon is a number in four bits: MB_ICONEXCLAMATION (0x30) contains the bits of both
// MB_ICONHAND and MB_ICONQUESTION, so compare the whole masked field.
#define MB_ICONMASK 0x00F0
#define MB_TYPEMASK 0x000F

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
// These names are matched by pointer value: SystemIcon compares them with ==, which works because
// the macro yields the same small address at each use. A text name for the same icon would not
// match there.
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Shares its number with IDI_APPLICATION; whether it means a cursor or an icon depends on calling
// LoadCursor or LoadIcon.
#define IDC_ARROW MAKEINTRESOURCE(32512)

// Scroll bars
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// A second set of numbers starts here. Those above choose a bar for SetScrollPos and its like;
// these are the actions in the wParam of WM_HSCROLL and WM_VSCROLL, so 2 is SB_CTL in one place
// and SB_PAGEUP in the other.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// Menus
#define MF_BYCOMMAND 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002

// ---------------------------------------------------------------------------
// Hooks

#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6

// ---------------------------------------------------------------------------
// Virtual keys

#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The function keys run without a gap up to VK_F24, so key n is VK_F1 + n - 1: F10 is 0x70 + 9 =
// 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_CANCEL 0x03
#define VK_CLEAR 0x0C
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_SLEEP 0x5F
// The other keypad digits follow in order up to 0x69, just below VK_MULTIPLY.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_BROWSER_BACK 0xA6
#define VK_VOLUME_MUTE 0xAD
#define VK_MEDIA_NEXT_TRACK 0xB0
#define VK_LAUNCH_MAIL 0xB4
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

// ---------------------------------------------------------------------------
// GDI

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
// Turns the outline off. Filled shapes then lose a row and a column: without a pen, DrawRectangle
// fills the box less its right and bottom edges.
#define NULL_PEN 8
#define SYSTEM_FONT 13

#define SRCCOPY 0x00CC0020L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L
#define PATCOPY 0x00F00021L
// Bits 16 to 23 are the truth table of pattern, source and destination. The destination alone is
// 0xAA, so its inverse is 0x55. This code needs no source and suits PatBlt, whereas SRCCOPY needs
// BitBlt.
#define DSTINVERT 0x00550009L

// Red is in the lowest byte, the reverse of gdi::Pixel: pure red is 0x000000FF here and 0x00FF0000
// from MakePixel. Converting between them means swapping red and blue.
typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))

// ---------------------------------------------------------------------------
// Multimedia sound

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
// The sound argument is then the sound's data, not a name. Together with SND_ASYNC that memory
// must stay valid until the sound has ended.
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// ---------------------------------------------------------------------------
// Help engine

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003

// ---------------------------------------------------------------------------
// Pen Windows

#define RPA_DEFAULT 1
typedef void (*REGISTERPENAPP)(WORD wFlags, BOOL fRegister);

// ---------------------------------------------------------------------------
// KERNEL

HINSTANCE GetModuleHandle(LPCSTR moduleName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC procInstance);
// Milliseconds in 32 bits, back to 0 after about 49.7 days. Subtract as DWORD and the wrap does no
// harm: 0x00000010 - 0xFFFFFFF0 is 32. Comparing two times with < fails across it.
DWORD GetTickCount();

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// Takes what FindResource returned, and LockResource takes what this returns. Both are WORDs, so
// swapping them compiles; SizeofResource wants the FindResource handle.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL GlobalUnlock(HGLOBAL memory);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// The result is unsigned 16 bits although the default is an int: a default of -1 comes back as
// 65535.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

int lstrlen(LPCSTR text);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR AnsiUpper(LPSTR text);
// Nothing tells it how long the buffer is, so the caller must make room for the longest result,
// and the arguments must match the format.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// ---------------------------------------------------------------------------
// USER: windows and messages

BOOL RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// For a WS_CHILD window the menu argument carries the control's id, the one GetDlgItem looks for
// and WM_COMMAND reports.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last);
BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* message);
LONG DispatchMessage(const MSG* message);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns once the window procedure has handled the message, so it may re-enter the caller's own
// code; PostMessage only queues it and can't give the procedure's answer.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
UINT RegisterWindowMessage(LPCSTR name);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// The period is in milliseconds and at most 65535; 70000 would arrive as 4464.
UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
void GetWindowRect(HWND window, LPRECT rect);
void GetClientRect(HWND window, LPRECT rect);
void SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
HWND GetParent(HWND window);
WORD GetWindowWord(HWND window, int index);
LONG GetWindowLong(HWND window, int index);
// The window's procedure (GWLP_WNDPROC) as 64-bit Windows gives and sets it;
// setting returns the procedure it replaces, which CallWindowProc then calls.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void UpdateWindow(HWND window);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

int GetSystemMetrics(int index);

HCURSOR SetCursor(HCURSOR cursor);
void GetCursorPos(LPPOINT point);
void SetCursorPos(int x, int y);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

HOOKPROC SetWindowsHook(int filterType, HOOKPROC filter);
BOOL UnhookWindowsHook(int filterType, HOOKPROC filter);
LRESULT DefHookProc(int code, WPARAM wParam, LPMSG message, HOOKPROC* nextFilter);

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// ---------------------------------------------------------------------------
// USER: dialog boxes and controls

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
// Only marks the dialog as finished: the dialog procedure runs on to its return, and DialogBox
// then gives this result to its caller.
void EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// A field holding 0 and one that is no number both give 0; translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// ---------------------------------------------------------------------------
// GDI

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ GetStockObject(int object);
// Returns the object it replaces. Keep that and select it back before deleting the new one, since
// an object must not be deleted while a DC uses it.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL MoveTo(HDC dc, int x, int y);
// Starts at the position that MoveTo or the last LineTo left, and doesn't draw the end point
// itself.
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

#define PS_SOLID 0
#define PS_NULL 5

// ---------------------------------------------------------------------------
// MMSYSTEM

BOOL sndPlaySound(LPCSTR sound, UINT flags);

// ---------------------------------------------------------------------------
// Start-up code of the task. The program's main hands the module that the
// resource compiler built to the platform, which opens the display that the
// environment names and returns what the entry procedure is called with.

struct PLATFORMMODULE;  // made by the resource compiler from the .rc and .def

// Used in both directions: the caller sets wholeScreen before StartPlatform, then reads the
// instance and show fields if it succeeded, or exitCode if it failed.
struct PLATFORMSTART {
    // Given by the caller: the program covers the whole screen (the saver
    // running). Otherwise its top-level windows are ordinary windows of the
    // user's desktop.
    BOOL wholeScreen;
    HINSTANCE hInstance;
    HINSTANCE hPrevInstance;
    int nCmdShow;
    int exitCode;  // when StartPlatform fails: the code to end with
};

BOOL StartPlatform(const PLATFORMMODULE* module, PLATFORMSTART* start);
int StopPlatform(int exitCode);

// ---------------------------------------------------------------------------
// Resource types

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
// Strings are stored in blocks of 16, and the resource's number is the block's, not the string's:
// string 35 is entry 3 of block 35 / 16 + 1 = 3.
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
// A group lists the sizes and colour depths of one icon and the RT_ICON numbers that hold their
// pixels. An icon's name belongs to the group, so a lookup starts here.
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
