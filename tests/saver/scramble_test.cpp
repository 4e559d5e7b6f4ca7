// The stored form of the password: the mask step, the scramble and the
// normalisation.
#include "password/password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The bytes a mask step may write, as ranges of unsigned values.
bool InAcceptedSet(BYTE b)
{
    return (b >= 0x21 && b <= 0x3C) || (b >= 0x3E && b <= 0x5A) || b == 0x5C || (b >= 0x5E && b <= 0x7E) ||
           b == 0x91 || b == 0x92 || b >= 0xA0;
}

struct MaskCase {
    BYTE byte;
    std::int16_t mask;
    BYTE after;
    WORD result;
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << "byte " << int(c.byte) << " mask " << c.mask;
}

class MaskStep : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskStep, WritesOnlyAcceptedValues)
{
    const MaskCase c = GetParam();
    char byte = static_cast<char>(c.byte);
    EXPECT_EQ(TryMaskByte(byte, c.mask), c.result);
    EXPECT_EQ(static_cast<BYTE>(byte), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskStep,
                         testing::Values(MaskCase{0x41, 3, 0x42, 1},       // written
                                         MaskCase{0x41, 0x7C, 0x41, 0},    // '=' refused
                                         MaskCase{0x41, 0x61, 0x41, 0},    // space refused
                                         MaskCase{0x41, 0x1A, 0x41, 0},    // '[' refused
                                         MaskCase{0x41, 0x1C, 0x41, 0},    // ']' refused
                                         MaskCase{0x41, 0x3E, 0x41, 0},    // 0x7F refused
                                         MaskCase{0x41, 0xD0, 0x91, 1},    // 0x91 written
                                         MaskCase{0x41, 0xD2, 0x41, 0},    // 0x93 refused
                                         MaskCase{0x41, 0xE1, 0xA0, 1},    // 0xA0 written
                                         MaskCase{0x41, 0x41, 0x41, 0},    // the terminator refused
                                         MaskCase{0x41, 0, 0x41, 1},       // accepted byte, no change
                                         MaskCase{0x20, 0, 0x20, 0},       // refused byte, no change
                                         MaskCase{0x41, 0x0103, 0x42, 1},  // only the low 8 bits count
                                         MaskCase{0x41, -1, 0xBE, 1},      // mask 0xFF
                                         MaskCase{0xFF, 0x5F, 0xA0, 1}));

TEST(MaskStep, AcceptsExactlyTheAcceptedSet)
{
    int accepted = 0;
    for (int value = 0; value < 256; ++value) {
        char byte = static_cast<char>(value);
        const WORD result = TryMaskByte(byte, 0);
        EXPECT_EQ(result, InAcceptedSet(static_cast<BYTE>(value)) ? 1 : 0) << "byte " << value;
        EXPECT_EQ(static_cast<BYTE>(byte), value);
        accepted += result;
    }
    EXPECT_EQ(accepted, 189);
}

// Worked by hand, step by step, with ScrambleMask 'P' (0x50).
struct ScrambleCase {
    const char* name;
    std::string text;
    std::string scrambled;
};

void PrintTo(const ScrambleCase& c, std::ostream* out) { *out << c.name; }

class Scramble : public testing::TestWithParam<ScrambleCase> {};

TEST_P(Scramble, GivesTheWorkedResult)
{
    const ScrambleCase& c = GetParam();
    char buffer[PasswordBufferSize + 2];
    std::memset(buffer, '#', sizeof buffer);
    std::memcpy(buffer, c.text.c_str(), c.text.size() + 1);
    ScramblePassword(buffer);
    EXPECT_EQ(std::string(buffer), c.scrambled);
    EXPECT_EQ(buffer[c.text.size() + 1], '#') << "nothing written past the terminator";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scramble,
    testing::Values(
        ScrambleCase{"Empty", "", ""},
        // 'A' ^ 1 = '@' written; '@' ^ 'P' = 0x10 refused.
        ScrambleCase{"OneLetter", "A", "@"},
        // '1' ^ 1 = '0'; '0' ^ 'P' = '`'.
        ScrambleCase{"OneDigit", "1", "`"},
        // 'Z' ^ 1 = '[' and 'Z' ^ 'P' = 0x0A: both refused, 'Z' stays.
        ScrambleCase{"OneRefused", "Z", "Z"},
        // Forward: 'A' ^ 2 = 'C', ^ 'P' refused; 'B' ^ 2 = '@', ^ 1 = 'A', ^ 'C' refused.
        // Backward: 'A' ^ 2 = 'C', ^ 'P' refused; 'C' ^ 2 = 'A', ^ 0, ^ 'C' refused.
        ScrambleCase{"TwoLetters", "AB", "AC"},
        // Forward: 'A' -> 'C'; '1' ^ 2 = '3', ^ 1 = '2', ^ 'C' = 'q'.
        // Backward: 'q' ^ 2 = 's', ^ 'P' = '#'; 'C' ^ 2 = 'A', ^ 0, ^ '#' = 'b'.
        ScrambleCase{"TwoMixed", "A1", "b#"},
        // Forward: 'B', '@', 'B'; backward: 'A', 'B', 'A'.
        ScrambleCase{"ThreeLetters", "ABC", "ABA"}),
    [](const testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.name); });

// Random passwords from a fixed seed, of every length up to 20 and any bytes.
class ScrambleProperties : public testing::Test {
protected:
    std::string RandomPassword(int length, int lowest, int highest)
    {
        std::uniform_int_distribution<int> byte(lowest, highest);
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(byte(random_));
        return text;
    }

    static std::string Normalized(const std::string& text)
    {
        char buffer[PasswordBufferSize] = {};
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        NormalizePassword(buffer);
        return std::string(buffer, sizeof buffer);
    }

    static std::string Upper(const std::string& text)
    {
        std::string copy = text;
        AnsiUpper(copy.data());
        return copy;
    }

    std::mt19937 random_{20240531};
};

TEST_F(ScrambleProperties, KeepsLengthAndWritesOnlyAcceptedBytes)
{
    for (int round = 0; round < 2000; ++round) {
        const std::string text = RandomPassword(round % (PasswordMaxLength + 1), 1, 255);
        const std::string upper = Upper(text);
        const std::string stored = Normalized(text);
        ASSERT_EQ(std::strlen(stored.c_str()), text.size()) << "round " << round;
        for (std::size_t j = 0; j < text.size(); ++j) {
            const BYTE out = static_cast<BYTE>(stored[j]);
            // A byte outside the set can only be one that was there and that every step refused to change.
            if (!InAcceptedSet(out)) {
                ASSERT_EQ(stored[j], upper[j]) << "round " << round << " position " << j;
            }
        }
    }
}

TEST_F(ScrambleProperties, IgnoresLetterCase)
{
    // Letters of the Windows character set that have both cases.
    std::string lower = "abcdefghijklmnopqrstuvwxyz";
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            lower += static_cast<char>(c);
    std::uniform_int_distribution<std::size_t> pick(0, lower.size() - 1);
    std::bernoulli_distribution flip(0.5);
    for (int round = 0; round < 500; ++round) {
        std::string small, capital, mixed;
        for (int i = 0; i < 1 + round % PasswordMaxLength; ++i) {
            const char c = lower[pick(random_)];
            const char upper = static_cast<char>(static_cast<BYTE>(c) - 0x20);
            small += c;
            capital += upper;
            mixed += flip(random_) ? c : upper;
        }
        const std::string stored = Normalized(capital);
        EXPECT_EQ(Normalized(small), stored) << "round " << round;
        EXPECT_EQ(Normalized(mixed), stored) << "round " << round;
    }
}

TEST(WipePassword, ZeroesExactlyTheGivenBytes)
{
    char buffer[PasswordBufferSize + 3];
    std::memset(buffer, 'x', sizeof buffer);
    WipePassword(buffer, PasswordBufferSize);
    for (int i = 0; i < PasswordBufferSize; ++i)
        EXPECT_EQ(buffer[i], 0) << "byte " << i;
    for (std::size_t i = PasswordBufferSize; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], 'x') << "byte " << i;
}

TEST(WipePassword, NothingToWipe)
{
    char buffer[4] = {'a', 'b', 'c', 0};
    WipePassword(buffer, 0);
    WipePassword(buffer, -5);
    WipePassword(nullptr, 10);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
