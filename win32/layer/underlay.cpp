// The picture under a new window. Windows 3.1 left the screen's pixels in a
// window that erases nothing; a Win32 window starts with a surface of its own,
// black under Wine. So the screen under a top-level window of the program is
// kept just before the window is made, and put into the window at its first
// erase request (which comes while the window is being made and shown),
// before the window's procedure sees the request. Later requests find nothing
// kept, so what the procedure drew stays.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

struct Underlay {
    HBITMAP picture;
    int width;
    int height;
};

Underlay Kept{nullptr, 0, 0};

}  // namespace

void KeepScreenUnder(int x, int y, int width, int height)
{
    ForgetScreenUnder();
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    Kept = Underlay{::CreateCompatibleBitmap(screen, width, height), width, height};
    HGDIOBJ old = ::SelectObject(memory, Kept.picture);
    ::BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

void ForgetScreenUnder()
{
    if (Kept.picture)
        ::DeleteObject(Kept.picture);
    Kept = Underlay{nullptr, 0, 0};
}

void ShowScreenUnder(HDC dc)
{
    if (!Kept.picture)
        return;
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, Kept.picture);
    ::BitBlt(dc, 0, 0, Kept.width, Kept.height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ForgetScreenUnder();
}

}  // namespace win16
