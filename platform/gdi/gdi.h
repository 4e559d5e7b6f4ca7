// Start-up and shut-down of GDI: the stock objects that every DC starts with.
#pragma once

#include "win31.h"

namespace gdi {

// Makes the stock pens and brushes (once; a second call does nothing).
void Startup();
// Forgets the stock objects. They are permanent entries of the handle table,
// so they are destroyed with it when the platform stops (HandleTable::clear).
void Shutdown();

// The stock object of that index (WHITE_BRUSH ... NULL_PEN), or 0.
HGDIOBJ StockObject(int index);
// True for a handle that GetStockObject hands out.
bool IsStockObject(HGDIOBJ object);

}  // namespace gdi
