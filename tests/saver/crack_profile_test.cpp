// Crack profiles by midpoint displacement.
#include "effect/crack_profile.h"
#include "draws.h"

#include <gtest/gtest.h>

namespace {

// The tests seed the generator, build a profile over a marker value and compare both the entries
// and the next draw, since the number of draws used is part of the result. The worked numbers and
// the bounds below hold only for this roughness and scale.
constexpr double Roughness = 0.1;
constexpr double Scale = 40.0;

// Gives each entry a known value, so that entries the generator must leave alone can be told from
// those it sets.
CrackProfile Filled(std::int16_t value)
{
    CrackProfile profile;
    profile.fill(value);
    return profile;
}

TEST(CrackProfile, FifteenIntervalsAfterSeedOne)
{
    effect::srand(1);
    CrackProfile profile = Filled(999);
    GenerateCrackProfile(0, 0, 15, Roughness, Scale, profile);
    // The first draw, 41, gives d = 1 and entry 7 = 4. The second, 18467, gives d = -5 for entry
    // 3, halfway between 0 and that 4 at a scale shrunk once more by 2^-0.1: 2 - 21.76 = -19.76,
    // kept as -19.
    EXPECT_EQ(profile, (CrackProfile{0, 14, -17, -19, -11, -35, -23, 4, -32, -8, 13, 28, -19, -14, 4, 0}));
    const int next = effect::rand();
    // 15 intervals have 14 inner points with one draw each, so the next value is the fifteenth
    // draw; NthDraw counts from 0.
    EXPECT_EQ(next, NthDraw(1, 14)) << "a profile costs exactly 14 draws";
}

TEST(CrackProfile, OneIntervalSetsBothEndsAndDrawsNothing)
{
    effect::srand(1);
    CrackProfile profile = Filled(999);
    GenerateCrackProfile(-4, 9, 1, Roughness, Scale, profile);
    EXPECT_EQ(profile[0], -4);
    EXPECT_EQ(profile[1], 9);
    for (int i = 2; i < CrackProfileSize; ++i)
        EXPECT_EQ(profile[i], 999) << "entry " << i;
    // 41 is the first draw after seed 1, so getting it here shows that none was used.
    EXPECT_EQ(effect::rand(), 41);
}

// Two intervals from the state 1: one draw, 41, so d = 1 and the midpoint is
// the average plus 0.125 * 40 * 2^-0.1 = 4.665..., truncated toward zero.
struct MidpointCase {
    std::int16_t first;
    std::int16_t last;
    std::int16_t mid;
};

void PrintTo(const MidpointCase& c, std::ostream* out) { *out << "(" << c.first << ", " << c.last << ")"; }

class TwoIntervals : public testing::TestWithParam<MidpointCase> {};

TEST_P(TwoIntervals, MidpointIsTruncatedTowardZero)
{
    const MidpointCase c = GetParam();
    effect::srand(1);
    CrackProfile profile = Filled(999);
    GenerateCrackProfile(c.first, c.last, 2, Roughness, Scale, profile);
    EXPECT_EQ(profile[0], c.first);
    EXPECT_EQ(profile[1], c.mid);
    EXPECT_EQ(profile[2], c.last);
    EXPECT_EQ(profile[3], 999);
    EXPECT_EQ(effect::rand(), 18467) << "exactly one draw";
}

// The ends are added in 16 bits but halved with the fraction kept: -11 and -10 give -10.5 + 4.67 =
// -5.83, so -5. For the wrapped sums, -2 gives -1 + 4.67, so 3, and 32767 gives 16383.5 + 4.67, so
// 16388.
INSTANTIATE_TEST_SUITE_P(Cases, TwoIntervals,
                         testing::Values(MidpointCase{10, 20, 19},        // 19.67
                                         MidpointCase{0, 0, 4},           // 4.67
                                         MidpointCase{-30, -10, -15},     // -15.33, not -16
                                         MidpointCase{-11, -10, -5},      // -5.83, not -6
                                         MidpointCase{32767, 32767, 3},   // the sum wraps to -2
                                         MidpointCase{-32768, -1, 16388}  // the sum wraps to 32767
                                         ));

// A profile has 16 entries, so 15 intervals is the most it can hold. Outside 1 to 15 not even the
// two end values are stored.
TEST(CrackProfile, IntervalsOutsideTheProfileChangeNothing)
{
    for (std::int16_t n : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{16}, std::int16_t{300}}) {
        effect::srand(1);
        CrackProfile profile = Filled(999);
        GenerateCrackProfile(1, 2, n, Roughness, Scale, profile);
        EXPECT_EQ(profile, Filled(999)) << "n = " << n;
        EXPECT_EQ(effect::rand(), 41) << "n = " << n;
    }
}

TEST(CrackProfile, DisplacementOutsideTheProfileChangesNothing)
{
    effect::srand(1);
    CrackProfile profile = Filled(0);
    // Each call has one end inside the profile and one outside; the whole interval is refused,
    // with no draw.
    DisplaceMidpoints(-8, 6, 37.3, 0.93, profile);
    DisplaceMidpoints(4, 40, 37.3, 0.93, profile);
    EXPECT_EQ(profile, Filled(0));
    EXPECT_EQ(effect::rand(), 41);
}

TEST(CrackProfile, HugeScaleSaturatesTheEntry)
{
    effect::srand(1);  // d = 1
    CrackProfile profile = Filled(0);
    GenerateCrackProfile(0, 0, 2, Roughness, 1e12, profile);
    // The displacement is about 1.17e11. The entry is held at the 16-bit limit, whereas the sum of
    // the two ends wraps.
    EXPECT_EQ(profile[1], 32767);
    effect::srand(3);  // first draw 48, d = -8
    GenerateCrackProfile(0, 0, 2, Roughness, 1e12, profile);
    EXPECT_EQ(profile[1], -32768);
}

// d counts in eighths, from -8 to 7, so the upper bound is about seven eighths of the lower one's
// size: 95 * 0.875 = 83.1.
TEST(CrackProfile, EntriesStayWithinTheirBoundsOverManySeeds)
{
    // Every d = -8 gives -95 and every d = 7 gives 83: no profile goes further.
    for (int seed = 0; seed < 2000; ++seed) {
        effect::srand(static_cast<WORD>(seed));
        CrackProfile profile = Filled(999);
        GenerateCrackProfile(0, 0, 15, Roughness, Scale, profile);
        ASSERT_EQ(profile[0], 0) << "seed " << seed;
        ASSERT_EQ(profile[15], 0) << "seed " << seed;
        for (int i = 1; i < 15; ++i) {
            ASSERT_GE(profile[i], -95) << "seed " << seed << " entry " << i;
            ASSERT_LE(profile[i], 83) << "seed " << seed << " entry " << i;
        }
    }
}

}  // namespace
