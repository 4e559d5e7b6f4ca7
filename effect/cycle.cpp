#include "effect/effect.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

// Steps of the black-out. A screen at least two pixels wider than tall is
// black after width / 2 steps; on any other screen the top and bottom rows
// need height / 2 + 1 steps to meet.
int BlackOutSteps(std::int16_t width, std::int16_t height) { return std::max(width / 2, height / 2 + 1); }

// A black frame closing in from all four edges, one pixel per step. The right
// column and the bottom row start just outside the screen.
void BlackOut(HDC dc, std::int16_t width, std::int16_t height)
{
    const int steps = BlackOutSteps(width, height);
    for (int i = 0; i < steps; ++i) {
        PatBlt(dc, i, i, width, 1, BLACKNESS);
        PatBlt(dc, i, i, 1, height, BLACKNESS);
        PatBlt(dc, width - i, i, 1, height, BLACKNESS);
        PatBlt(dc, i, height - i, width, 1, BLACKNESS);
    }
}

void CopyFromSnapshot(HDC dc, HDC snapshot, int x, int y, int width, int height)
{
    BitBlt(dc, x, y, width, height, snapshot, x, y, SRCCOPY);
}

// Rings of the snapshot growing from the centre by two pixels per step on
// every side, until the uncovered square reaches all four edges. On a screen
// wider than tall the columns decide; the rows only matter on other screens.
void Restore(HDC dc, HDC snapshot, std::int16_t width, std::int16_t height)
{
    // Held wider than 16 bits so that the last step on the largest screen
    // cannot wrap round and keep the loop going.
    int x1 = width / 2;
    int x2 = x1;
    int y1 = height / 2;
    int y2 = y1;
    do {
        CopyFromSnapshot(dc, snapshot, x1, y1, x2 - x1, 2);      // top strip
        CopyFromSnapshot(dc, snapshot, x1, y1, 2, y2 - y1);      // left strip
        CopyFromSnapshot(dc, snapshot, x2, y1, 2, y2 - y1 + 2);  // right strip
        CopyFromSnapshot(dc, snapshot, x1, y2, x2 - x1 + 2, 2);  // bottom strip
        x2 += 2;
        x1 -= 2;
        y2 += 2;
        y1 -= 2;
    } while (x2 < width || x1 > -2 || y2 < height || y1 > -2);
}

}  // namespace

void EffectTick(HWND window)
{
    HoleCounter = static_cast<std::int16_t>(HoleCounter + 1);
    if (HoleCounter > SaverSettings.holesPerCycle) {
        BlackOutAndRestore(window);
        HoleCounter = 0;
    } else {
        DrawHole(window);
    }
}

void BlackOutAndRestore(HWND window)
{
    const std::int16_t width = ScreenWidth;
    const std::int16_t height = ScreenHeight;
    HDC dc = GetDC(window);
    BlackOut(dc, width, height);
    // Without a snapshot there is nothing to uncover: the screen stays black.
    if (ScreenSnapshot) {
        HDC snapshot = CreateCompatibleDC(dc);
        SelectObject(snapshot, ScreenSnapshot);
        Restore(dc, snapshot, width, height);
        DeleteDC(snapshot);
    }
    ReleaseDC(window, dc);
}
