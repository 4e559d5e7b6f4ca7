// The emulated screen as GDI sees it: a surface, and a sink for the areas
// that drawing has changed, so that the display can show them.
#pragma once

#include "surface.h"

namespace gdi {

class Screen {
public:
    virtual ~Screen() = default;
    virtual Surface& surface() = 0;
    // Drawing changed these pixels of the screen (already clipped to it).
    virtual void damage(const Rect& area) = 0;
};

// The screen in force; null until the platform has started.
void SetScreen(Screen* screen);
Screen* CurrentScreen();

}  // namespace gdi
