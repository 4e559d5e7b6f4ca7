// The stored form of the screen-saver password: upper-cased, then scrambled
// in place by a scramble that keeps the length and never writes a byte that
// would cut the text short or break the profile file's line (no terminator,
// control character, space, equals sign or square bracket).
#pragma once

#include "win31.h"

#include <cstdint>

// The mask at the first position of each scramble pass. Every place that
// scrambles uses this one value, so the stored form stays recognisable.
constexpr BYTE ScrambleMask = 'P';

// XORs the byte with the low 8 bits of mask and keeps the result when it is
// in the accepted set: then returns 1; otherwise leaves the byte and returns 0.
WORD TryMaskByte(char& byte, std::int16_t mask);

// Scrambles the zero-terminated text in place: a forward pass, then (for two
// characters or more) a backward pass, each masking every byte with the
// length, its index and the neighbour scrambled just before it.
void ScramblePassword(LPSTR text);

// Upper-cases the text in place, then scrambles it: the form that is stored
// and compared.
void NormalizePassword(LPSTR text);

// Overwrites size bytes that held a typed password with zeros, in a way the
// compiler keeps even when the buffer is not read again.
void WipePassword(char* buffer, int size);
