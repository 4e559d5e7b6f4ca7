/*
 * Expands one scripted click into the pointer events of a real one, aimed at a child of the active
 * dialog. The control is found by its id; a named part of it is located by ScrollBarPartPoint, and
 * otherwise the click lands in the middle of the control. Failures are reported on stderr and give
 * an empty list.
 */
#include "item_click.h"

#include "controls.h"
#include "dialog.h"
#include "queue.h"

#include <cstdio>

namespace user {

namespace {

display::InputEvent Pointer(display::InputEvent::Type type, int x, int y)
{
    display::InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = display::InputEvent::Left;
    return event;
}

}  // namespace

// A scripted click on a control of the active dialog becomes the pointer
// events a person's hand would make: move there, press and let go.
std::vector<display::InputEvent> ResolveItemClick(const display::InputEvent& event)
{
    using Type = display::InputEvent::Type;
    HWND dialog = ActiveDialog();
    HWND control = 0;
    // Ids are compared as signed 16-bit numbers, so a control with id 0xFFFF, such as a message
    // box's text, is item -1. With duplicate ids the last child wins.
    if (dialog)
        for (HWND child : Get(dialog).children)
            if (static_cast<std::int16_t>(Get(child).id) == event.item)
                control = child;
    if (!control) {
        std::fprintf(stderr, "pockmark: input script: no control %d in the active dialog\n", event.item);
        return {};
    }
    Window& window = Get(control);
    if (!event.part.empty()) {
        ScrollBarPoints points;
        if (!ScrollBarPartPoint(control, event.part, points)) {
            std::fprintf(stderr, "pockmark: input script: control %d has no part \"%s\"\n", event.item,
                         event.part.c_str());
            return {};
        }
        std::vector<display::InputEvent> events{Pointer(Type::MouseMove, points.x, points.y),
                                                Pointer(Type::ButtonDown, points.x, points.y)};
        // A drag moves while the button is down and lets go at the second point; otherwise press
        // and release share one point.
        if (points.drag)
            events.push_back(Pointer(Type::MouseMove, points.toX, points.toY));
        events.push_back(Pointer(Type::ButtonUp, points.drag ? points.toX : points.x, points.drag ? points.toY : points.y));
        return events;
    }
    gdi::Rect r = window.rect;
    // The right and bottom edges lie outside the control: left 10 and right 20 give 14.
    int x = (r.left + r.right - 1) / 2;
    int y = (r.top + r.bottom - 1) / 2;
    return {Pointer(Type::MouseMove, x, y), Pointer(Type::ButtonDown, x, y), Pointer(Type::ButtonUp, x, y)};
}

}  // namespace user
