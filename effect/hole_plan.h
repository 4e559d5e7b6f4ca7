// The geometry of one hole, worked out before anything is drawn: its centre,
// the eight crack profiles and the eight crack paths.
#pragma once

#include "effect/crack_profile.h"
#include "win31.h"

#include <array>
#include <cstdint>

constexpr int CrackCount = 8;
constexpr int CrackPoints = 15;

// One crack: a polyline from the centre outwards, handed to Polyline whole.
using CrackPath = std::array<POINT, CrackPoints>;

struct HolePlan {
    POINT centre;
    std::array<CrackProfile, CrackCount> profiles;
    std::array<CrackPath, CrackCount> cracks;
};

// Draws the centre and the eight profiles from the random source, in that
// order (114 draws), and lays out the cracks on a width x height screen. A
// screen of 200 pixels or less along an axis gets its centre in the middle of
// that axis; the draw for it is made all the same.
void PlanHole(std::int16_t width, std::int16_t height, HolePlan& plan);
