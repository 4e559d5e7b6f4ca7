// The effect's random source: a 32-bit linear congruential generator giving
// 0 to 32767. It places the holes and shapes the cracks; nothing else draws
// from it. Kept in its own namespace, apart from the C library's functions of
// the same names.
#pragma once

#include "win31.h"

#include <cstdint>

namespace effect {

// Sets the state to the 16-bit value given, zero-extended to 32 bits.
void srand(WORD seed);

// Advances the state by one step and returns bits 16 to 30 of the new state.
std::int16_t rand();

}  // namespace effect
