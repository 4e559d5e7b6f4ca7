// The screen-saver preview: the saver runs inside a window that the system
// gave, which stands for the screen, and only shows: input over it is the
// host's.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

HWND Host = nullptr;

}  // namespace

void StartPreview(HWND host) { Host = host; }

HWND PreviewHost() { return Host; }

bool IsPreviewInput(UINT message)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace win16
