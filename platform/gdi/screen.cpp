/*
 * Keeps the current screen pointer; CurrentScreen applies held-back drawing before it announces a
 * write.
 */
#include "screen.h"

#include "batch.h"

namespace gdi {

namespace {
Screen* current = nullptr;
}

void SetScreen(Screen* screen)
{
    // Held-back work is applied while the old screen is still current.
    FlushBatch();
    ForgetKnownPixels();
    current = screen;
}

Screen* CurrentScreen()
{
    FlushBatch();
    if (current)
        WillWriteScreen(*current);
    return current;
}

void WillWriteScreen(Screen& screen)
{
    ForgetKnownPixels();
    screen.willChange();
}

Screen* CurrentScreenUnflushed() { return current; }

}  // namespace gdi
