#include "effect/random.h"

namespace effect {

namespace {

// 1 when the program starts, as if seeded with 1.
std::uint32_t RandomState = 1;

}  // namespace

void srand(WORD seed) { RandomState = seed; }

std::int16_t rand()
{
    // Unsigned 32-bit arithmetic wraps modulo 2^32.
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<std::int16_t>((RandomState >> 16) & 0x7FFF);
}

}  // namespace effect
