// Crack profiles: rows of small signed offsets made by one-dimensional
// midpoint displacement between two end values. They make a crack jagged.
#pragma once

#include <array>
#include <cstdint>

// Entries 0 to 15; a generation over n intervals writes entries 0 to n.
constexpr std::int16_t CrackProfileSize = 16;
using CrackProfile = std::array<std::int16_t, CrackProfileSize>;

// Fills profile over n intervals (1 to 15): entry 0 gets first, entry n gets
// last, and every entry between them a displaced midpoint, drawing from the
// random source. Any other n leaves the profile as it was.
void GenerateCrackProfile(std::int16_t first, std::int16_t last, std::int16_t n, double roughness, double scale,
                          CrackProfile& profile);

// Fills the entries strictly between lo and hi, whose own entries already hold
// their values. Each midpoint moves by at most s from the average of its two
// neighbours; the halves below it use s * ratio. Indices outside 0 to 15 do
// nothing.
void DisplaceMidpoints(std::int16_t lo, std::int16_t hi, double s, double ratio, CrackProfile& profile);
