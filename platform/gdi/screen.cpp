#include "screen.h"

namespace gdi {

namespace {
Screen* current = nullptr;
}

void SetScreen(Screen* screen) { current = screen; }

Screen* CurrentScreen() { return current; }

}  // namespace gdi
