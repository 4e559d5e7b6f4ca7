// The effect's random source.
#include "effect/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draws(int count)
{
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(effect::rand());
    return draws;
}

TEST(RandomSource, SeedOneGivesTheClassicSequence)
{
    // The sequence every C library with this generator gives after seeding with 1.
    effect::srand(1);
    EXPECT_EQ(Draws(10), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(RandomSource, ReseedingRepeatsTheSequence)
{
    effect::srand(4711);
    const std::vector<int> first = Draws(50);
    effect::srand(4711);
    EXPECT_EQ(Draws(50), first);
}

TEST(RandomSource, DrawsStayWithinFifteenBits)
{
    for (WORD seed : {WORD{0}, WORD{1}, WORD{0x8000}, WORD{0xFFFF}}) {
        effect::srand(seed);
        for (int draw : Draws(2000)) {
            ASSERT_GE(draw, 0) << "seed " << seed;
            ASSERT_LE(draw, 32767) << "seed " << seed;
        }
    }
}

TEST(RandomSource, SeedIsZeroExtended)
{
    // Worked by hand from the generator: (seed * 214013 + 2531011) mod 2^32, bits 16 to 30.
    effect::srand(0);
    EXPECT_EQ(effect::rand(), 38);
    effect::srand(0xFFFF);
    EXPECT_EQ(effect::rand(), 17440);
}

}  // namespace
