/*
 * Keeps the mouse position and current cursor handle in file-level variables and implements the
 * cursor calls on them. SetCursorPos clamps the point, stores it through TrackCursor, warps the
 * backend's pointer and queues a move if the position changed. SetCursor tells the backend only
 * whether a cursor shows.
 */
#include "cursor.h"

#include "../gdi/screen.h"
#include "../kernel/handles.h"
#include "../kernel/relay.h"
#include "queue.h"

#include <algorithm>

namespace user {

namespace {

POINT g_position{};
HCURSOR g_shape = 0;
HCURSOR g_arrow = 0;

class Cursor : public kernel::Object {
public:
    Cursor() : kernel::Object(kernel::ObjectKind::Cursor) {}
};

}  // namespace

POINT CursorPosition() { return g_position; }

void TrackCursor(int x, int y) { g_position = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

void ResetCursorState()
{
    // The position is kept. A stale g_arrow would make LoadCursor return a dead handle, since it
    // inserts only when this is 0.
    g_shape = 0;
    g_arrow = 0;
}


}  // namespace user

HCURSOR SetCursor(HCURSOR cursor)
{
    kernel::relay::Call call("SetCursor");
    call.hex(cursor);
    HCURSOR previous = user::g_shape;
    user::g_shape = cursor;
    if (display::Backend* backend = user::CurrentBackend())
        backend->showCursor(cursor != 0);
    return call.retHex(previous);
}

void GetCursorPos(LPPOINT point)
{
    kernel::relay::Call call("GetCursorPos");
    if (point) {
        *point = user::g_position;
        call.point(*point);
    }
}

void SetCursorPos(int x, int y)
{
    kernel::relay::Call call("SetCursorPos");
    call.num(x).num(y);
    // The cursor cannot leave the screen: it is held at the last row and column.
    int width = 1;
    int height = 1;
    if (gdi::Screen* screen = gdi::CurrentScreen()) {
        // At least 1, so the upper bound given to clamp never falls below 0.
        width = std::max(screen->surface().width(), 1);
        height = std::max(screen->surface().height(), 1);
    }
    // On a 640-wide screen, 700 is held at 639 and -5 at 0; without a screen both coordinates
    // become 0.
    int heldX = std::clamp(x, 0, width - 1);
    int heldY = std::clamp(y, 0, height - 1);
    // Copied before TrackCursor overwrites it, or the comparison below would find no change.
    POINT before = user::g_position;
    user::TrackCursor(heldX, heldY);
    if (display::Backend* backend = user::CurrentBackend())
        backend->warpCursor(heldX, heldY);
    if (before.x != heldX || before.y != heldY)
        user::QueueCursorMove();
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    kernel::relay::Call call("LoadCursor");
    call.hex(instance).name(name);
    // The one cursor shape there is: the arrow, a system object that lives for the run.
    if (instance != 0 || name != IDC_ARROW)
        return call.retHex(0);
    if (!user::g_arrow)
        user::g_arrow = kernel::Handles().insert(std::make_unique<user::Cursor>(), true);
    return call.retHex(user::g_arrow);
}
