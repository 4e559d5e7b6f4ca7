// Windows and window classes: what USER keeps for every window, and the
// lookups the rest of USER works through.
#pragma once

#include "../gdi/region.h"
#include "../kernel/handles.h"
#include "win31.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    bool appProc = false;  // the procedure is the saver's: calls into it are callbacks
};

// State that a kind of window keeps beside the common fields (controls, dialogs).
class WindowData {
public:
    virtual ~WindowData() = default;
};

// The pixels a window with CS_SAVEBITS covered when it was shown.
struct SavedBits {
    gdi::Rect area;
    std::vector<std::uint32_t> pixels;
};

class Window : public kernel::Object {
public:
    Window() : kernel::Object(kernel::ObjectKind::Window) {}

    HWND handle = 0;
    std::string className;
    UINT classStyle = 0;
    HBRUSH background = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    WNDPROC proc = nullptr;
    bool appProc = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    gdi::Rect rect;  // the whole window, in screen pixels
    HWND parent = 0;
    HWND owner = 0;
    WORD id = 0;
    HINSTANCE instance = 0;
    std::vector<HWND> children;  // in creation order, which is also the order they are painted in

    gdi::Region update;  // client area still to paint, in screen pixels
    bool erase = false;  // the next BeginPaint erases the background
    bool frameDirty = false;
    std::optional<SavedBits> savedBits;
    bool destroying = false;
    std::unique_ptr<WindowData> data;

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool child() const { return (style & WS_CHILD) != 0; }
    gdi::Rect clientRect() const;  // in screen pixels

    // Frame thickness and caption height that the styles give.
    int frameWidth() const;
    int captionHeight() const;
};

// The state a kind of window keeps, made on first use.
template <class T>
T& DataOf(Window& window)
{
    if (!window.data)
        window.data = std::make_unique<T>();
    return static_cast<T&>(*window.data);
}

// The window behind a handle, or null.
Window* Find(HWND window);
// The window behind a handle that the caller knows to be alive: one it has
// just found, or one that the window tree holds (a child, a z-order entry),
// which lives exactly as long as its window. A handle without a window stops
// the program with a message naming it.
Window& Get(HWND window);

// Top-level windows from the topmost down.
const std::vector<HWND>& ZOrder();
void BringToTop(Window& window);

// The top-level window a window belongs to (itself when it is not a child).
Window* TopLevel(Window* window);
bool IsDescendant(HWND ancestor, HWND window);

// Calls a window's procedure, as a callback when the procedure is the saver's.
LRESULT CallProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallProc(WNDPROC proc, bool appProc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window classes, the built-in ones among them.
const WindowClass* FindClass(const std::string& name);
void RegisterSystemClass(const WindowClass& windowClass);
// True for the procedure of a built-in class: calls into it are the platform's own.
bool IsSystemProc(WNDPROC proc);
void ClearClasses();
std::size_t LiveClasses();

// The deepest visible window under the screen point, or 0. Disabled windows
// are found too: the queue tells them of the cursor and drops their input.
HWND WindowFromPoint(int x, int y);

// Grabs all input while a topmost window covers the whole screen, and lets it
// go otherwise: called whenever a window shows, hides or goes.
void UpdateInputGrab();

// Everything a destroyed window leaves behind goes: called at shutdown.
void DestroyAllWindows();

}  // namespace user
