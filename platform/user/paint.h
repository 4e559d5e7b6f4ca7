// What a window may draw on, and what still needs painting: visible regions,
// update regions, window DCs and the bits saved under CS_SAVEBITS windows.
#pragma once

#include "../gdi/region.h"
#include "window.h"

namespace user {

// The part of the window (client area, or the whole window) that no window
// above it covers, in screen pixels.
gdi::Region VisibleRegion(const Window& window, bool clientOnly);

// Marks the window's client area, and its children's, for painting.
void InvalidateWindow(Window& window, bool erase);
// Marks the area of the screen for painting in every window under it.
void InvalidateScreenArea(const gdi::Rect& area, HWND below);
// A child window went away: its parent paints where it was.
void InvalidateBelow(Window& child);

// A top-level window is about to show (saves the bits it will cover) or to go
// (gives them back, or has the windows under it repaint).
void ShowWindowArea(Window& window);
void HideWindowArea(Window& window);

// The next window that needs WM_NCPAINT or WM_PAINT, if any.
bool TakePaintMessage(MSG& msg);

// Window DCs still held when their window goes.
void ReleaseWindowDCs(HWND window);
std::size_t LiveWindowDCs();

// Non-client painting: the frame and caption in the Windows 3.1 look.
void PaintFrame(Window& window);

}  // namespace user
