/*
 * Builds a jagged row of offsets by recursive midpoint displacement. GenerateCrackProfile sets
 * both ends and the first displacement size, then DisplaceMidpoints fills the middle and recurses
 * left before right. That order fixes which random draw shapes which entry.
 */
#include "effect/crack_profile.h"

#include "effect/random.h"

#include <cmath>

namespace {

bool InProfile(std::int16_t index) { return index >= 0 && index < CrackProfileSize; }

// Truncates toward zero (-19.76 gives -19) into a signed 16-bit entry. Values
// beyond 16 bits, which only absurd scales produce, are held at the limits.
std::int16_t TruncateToEntry(double v)
{
    // NaN would fail both comparisons below, and converting it to an integer is undefined.
    if (std::isnan(v))
        return 0;
    if (v <= -32768.0)
        return -32768;
    if (v >= 32767.0)
        return 32767;
    return static_cast<std::int16_t>(v);
}

}  // namespace

void GenerateCrackProfile(std::int16_t first, std::int16_t last, std::int16_t n, double roughness, double scale,
                          CrackProfile& profile)
{
    if (n < 1 || !InProfile(n))
        return;
    profile[0] = first;
    profile[n] = last;
    // Roughness 0.1 gives a ratio of about 0.933, so a scale of 40 starts at about 37.3.
    const double ratio = 1.0 / std::pow(2.0, roughness);
    DisplaceMidpoints(0, n, scale * ratio, ratio, profile);
}

void DisplaceMidpoints(std::int16_t lo, std::int16_t hi, double s, double ratio, CrackProfile& profile)
{
    if (!InProfile(lo) || !InProfile(hi))
        return;
    const std::int16_t mid = static_cast<std::int16_t>((lo + hi) / 2);
    // Neighbouring indices give mid equal to lo, which ends the recursion.
    if (mid == lo || mid == hi)
        return;
    const std::int16_t sum = static_cast<std::int16_t>(profile[lo] + profile[hi]);
    const double avg = sum * 0.5;
    // The draw gives -8 to 7, so s is multiplied by -1 to 0.875.
    const int d = effect::rand() % 16 - 8;
    const double v = (d * 0.125) * s + avg;
    profile[mid] = TruncateToEntry(v);
    const double next = s * ratio;
    DisplaceMidpoints(lo, mid, next, ratio, profile);
    DisplaceMidpoints(mid, hi, next, ratio, profile);
}
