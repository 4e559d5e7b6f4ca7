#include "screen.h"

#include "batch.h"

namespace gdi {

namespace {
Screen* current = nullptr;
}

void SetScreen(Screen* screen)
{
    FlushBatch();
    current = screen;
}

Screen* CurrentScreen()
{
    FlushBatch();
    if (current)
        current->willChange();
    return current;
}

Screen* CurrentScreenUnflushed() { return current; }

}  // namespace gdi
