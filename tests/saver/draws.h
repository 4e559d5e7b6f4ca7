// The random source as the tests see it.
#pragma once

#include "effect/random.h"

// Draw number `index` (from 0) after srand(seed); leaves the source reseeded.
inline int NthDraw(WORD seed, int index)
{
    effect::srand(seed);
    for (int i = 0; i < index; ++i)
        effect::rand();
    return effect::rand();
}
