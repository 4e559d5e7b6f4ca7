/*
 * Defines the effect's shared state, all zero when the program starts.
 */
#include "effect/effect.h"

std::int16_t ScreenWidth = 0;
std::int16_t ScreenHeight = 0;
HBITMAP ScreenSnapshot = 0;
SaverSound SaverSounds[SoundCount] = {};
std::int16_t HoleCounter = 0;
