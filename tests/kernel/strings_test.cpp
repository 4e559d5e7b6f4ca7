// lstrlen, lstrcmpi, lstrcpy, AnsiUpper and wsprintf.

#include "win31.h"

#include <gtest/gtest.h>

#include <cctype>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Reduces a result to -1, 0 or 1, for example -7 to 0 - 1 = -1, so that the tests rely on the sign
// of lstrcmpi and not on its size.
int Sign(int value) { return (value > 0) - (value < 0); }

// ---------------------------------------------------------------------------
// lstrcmpi

struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

// The two texts as the test's name shows them: letters and digits as they are,
// any other byte as xNN.
void PrintTo(const CompareCase& c, std::ostream* os)
{
    // The byte is made unsigned first, since isalnum must not be given a negative char. The check
    // against 0x80 keeps a locale from letting accented letters through. The cast to int makes the
    // stream print a number, so 0xE9 comes out as xE9, and std::dec puts the shared stream back
    // for later numbers.
    auto text = [os](const char* t) {
        for (; *t; ++t) {
            auto byte = static_cast<unsigned char>(*t);
            if (std::isalnum(byte) && byte < 0x80)
                *os << *t;
            else
                *os << 'x' << std::hex << std::uppercase << static_cast<int>(byte) << std::dec;
        }
    };
    text(c.a);
    *os << "_vs_";
    text(c.b);
}

class Lstrcmpi : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Lstrcmpi, ComparesWithCaseIgnored)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.sign);
    // The other way round gives the opposite answer.
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.sign);
}

// Case is folded for the accented letters as well: 0xE9 and 0xC9 are 0x20 apart, just like a and
// A. The division sign 0xF7 is equally far from 0xD7, but the two are not a pair and must compare
// as different. Bytes count as unsigned: 0xE0 comes after a, whereas as a signed char it would be
// negative and come before.
const CompareCase kCompareCases[] = {
    {"abc", "ABC", 0},
    {"MiXeD", "mIxEd", 0},
    {"", "", 0},
    {"a", "b", -1},
    {"B", "a", 1},
    {"ab", "abc", -1},
    {"", "a", -1},
    {"\xE9t\xE9", "\xC9T\xC9", 0},  // accented small and capital letters
    {"\xFE", "\xDE", 0},
    {"\xF7", "\xD7", 1},             // the division sign has no capital
    {"\xFF", "\xDF", 1},             // nor has y with diaeresis
    {"\xE0", "a", 1},                // accented letters come after the plain ones
    {"PASSWORD1", "password2", -1},
};

// No name function is given here, so googletest numbers the cases and shows the text from PrintTo
// beside them.
INSTANTIATE_TEST_SUITE_P(Cases, Lstrcmpi, ::testing::ValuesIn(kCompareCases));

TEST(LstrcmpiNull, NullReadsAsEmpty)
{
    // Null takes the place of the empty string on either side: equal to "", before "a", and after
    // nothing.
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
    EXPECT_LT(lstrcmpi(nullptr, "a"), 0);
    EXPECT_GT(lstrcmpi("a", nullptr), 0);
}

// ---------------------------------------------------------------------------
// lstrlen and lstrcpy

TEST(Lstrlen, CountsBytesBeforeTheZero)
{
    // The cases cover high and control bytes, which count like any other, and a zero within a
    // literal, where counting must stop at 1.
    struct {
        const char* text;
        int length;
    } cases[] = {{nullptr, 0}, {"", 0}, {"abc", 3}, {"\xE9\xFF\x01", 3}, {"a\0b", 1}};
    // A null char pointer must not be sent to a stream, hence the replacement text in the message.
    for (const auto& c : cases)
        EXPECT_EQ(lstrlen(c.text), c.length) << (c.text ? c.text : "NULL");
}

TEST(Lstrcpy, CopiesWithTheZeroAndReturnsTheDestination)
{
    char destination[8];
    // The filler makes it visible where the copy stopped.
    std::memset(destination, '#', sizeof destination);
    EXPECT_EQ(lstrcpy(destination, "abc"), destination);
    // Five bytes are compared: the three letters, the zero and one untouched filler byte. The
    // explicit length is needed on both sides, as a string built from the pointer alone would end
    // at the zero.
    EXPECT_EQ(std::string(destination, 5), std::string("abc\0#", 5));
    // A null on either side gives null back instead of the destination.
    EXPECT_EQ(lstrcpy(nullptr, "abc"), nullptr);
    EXPECT_EQ(lstrcpy(destination, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// AnsiUpper

struct UpperCase {
    const char* label;
    const char* text;
    const char* expected;
};

void PrintTo(const UpperCase& c, std::ostream* out) { *out << c.label; }

class AnsiUpperText : public ::testing::TestWithParam<UpperCase> {};

TEST_P(AnsiUpperText, UpperCasesInPlace)
{
    const UpperCase& c = GetParam();
    // AnsiUpper writes into the text it is given, so the literal is copied into an array first. A
    // case's text must stay below 64 bytes.
    char text[64];
    std::strcpy(text, c.text);
    // The result must be the same pointer, not just an equal text.
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, c.expected);
}

// Small letters move down by 0x20, so 0xE9 becomes 0xC9. The same step would turn 0xF7 into the
// multiplication sign 0xD7 and 0xFF into the sharp s 0xDF, so these two have to stay. The
// characters next to a, z, A and Z catch a range that is one too wide. 0x9A is a small letter in
// code page 1252, yet it is expected unchanged.
const UpperCase kUpperCases[] = {
    {"ascii_letters", "abcxyz", "ABCXYZ"},
    {"capitals_stay", "ABC", "ABC"},
    {"digits_and_signs_stay", "Hello, World 123!", "HELLO, WORLD 123!"},
    {"neighbours_of_the_letters_stay", "`{@[", "`{@["},
    {"accented_letters", "\xE0\xE9\xEF\xF6\xF8\xFE", "\xC0\xC9\xCF\xD6\xD8\xDE"},
    {"division_sign_stays", "\xF7", "\xF7"},
    {"y_diaeresis_stays", "\xFF", "\xFF"},
    {"sharp_s_stays", "\xDF", "\xDF"},
    {"accented_capitals_stay", "\xC0\xDE", "\xC0\xDE"},
    {"upper_half_below_accents_stays", "\x80\x9A\xA0\xBF", "\x80\x9A\xA0\xBF"},
    {"empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnsiUpperText, ::testing::ValuesIn(kUpperCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AnsiUpperCharacter, SingleCharacterTravelsInTheLowByte)
{
    // A pointer value this small is taken as a character and not as an address, and the result
    // comes back in the same form. The last case is 0x0162: only its low byte 0x62 counts, and the
    // result is plain B without the 0x01 above it.
    struct {
        std::uintptr_t in;
        std::uintptr_t out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {0xE9, 0xC9}, {0xF7, 0xF7}, {0xFF, 0xFF},
                 {0, 0}, {0x0100 | 'b', 'B'}};
    for (const auto& c : cases) {
        LPSTR result = AnsiUpper(reinterpret_cast<LPSTR>(c.in));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(result), c.out) << c.in;
    }
}

// ---------------------------------------------------------------------------
// wsprintf

struct FormatCase {
    const char* label;
    // The arguments of wsprintf differ in number and type from case to case, so a table cannot
    // hold them; each case wraps its whole call and takes only the buffer.
    std::function<int(char*)> format;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

class Wsprintf : public ::testing::TestWithParam<FormatCase> {};

// Larger than the 1024 bytes that wsprintf may fill, so that a write past its limit still lands
// inside the buffer and can be seen.
constexpr std::size_t kRoom = 1100;

TEST_P(Wsprintf, FormatsAsWindowsDoes)
{
    const FormatCase& c = GetParam();
    std::string buffer(kRoom, '#');
    int length = c.format(buffer.data());
    EXPECT_EQ(length, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer.data()), c.expected);
    // At most 1024 bytes, the zero included, are written.
    EXPECT_EQ(buffer.find_first_not_of('#', std::min<std::size_t>(c.expected.size() + 1, 1024)),
              std::string::npos);
}

// The precision in %.3s has to stop the reading by itself; looking for a zero would run past the
// end of this array.
const char kThree[3] = {'x', 'y', 'z'};  // no terminator

// Without l a number is cut to 16 bits: 40000 - 65536 gives -25536, -1 unsigned gives 65535, and
// 0x12345 keeps 2345. Precision sets the least number of digits and width then pads with blanks,
// so 0xA under %5.3x becomes 00a and then two blanks and 00a. Zero fill goes between sign and
// digits. An unknown conversion loses its percent sign and prints its letter, and a lone percent
// at the end prints nothing. Long results stop at 1023 characters, leaving the last of 1024 bytes
// for the zero.
const FormatCase kFormatCases[] = {
    {"signed", [](char* b) { return wsprintf(b, "%i", 7); }, "7"},
    {"negative", [](char* b) { return wsprintf(b, "%d", -5); }, "-5"},
    {"zero", [](char* b) { return wsprintf(b, "%d", 0); }, "0"},
    {"smallest_word", [](char* b) { return wsprintf(b, "%d", -32768); }, "-32768"},
    {"word_is_16_bits", [](char* b) { return wsprintf(b, "%d", 40000); }, "-25536"},
    {"long_is_32_bits", [](char* b) { return wsprintf(b, "%ld", 40000); }, "40000"},
    {"long_negative", [](char* b) { return wsprintf(b, "%li", -70000); }, "-70000"},
    {"unsigned_word", [](char* b) { return wsprintf(b, "%u", -1); }, "65535"},
    {"unsigned_long", [](char* b) { return wsprintf(b, "%lu", 0xFFFFFFFFu); }, "4294967295"},
    {"hex_small", [](char* b) { return wsprintf(b, "%x", 0xBEEF); }, "beef"},
    {"hex_capitals", [](char* b) { return wsprintf(b, "%X", 0xBEEF); }, "BEEF"},
    {"hex_word", [](char* b) { return wsprintf(b, "%x", 0x12345); }, "2345"},
    {"hex_long", [](char* b) { return wsprintf(b, "%lX", 0x12345678); }, "12345678"},
    {"width", [](char* b) { return wsprintf(b, "[%4d]", 42); }, "[  42]"},
    {"left", [](char* b) { return wsprintf(b, "[%-4d]", 42); }, "[42  ]"},
    {"zero_fill", [](char* b) { return wsprintf(b, "[%04d]", 42); }, "[0042]"},
    {"zero_fill_after_sign", [](char* b) { return wsprintf(b, "[%05d]", -42); }, "[-0042]"},
    {"left_wins_over_zero", [](char* b) { return wsprintf(b, "[%-04d]", 42); }, "[42  ]"},
    {"precision_digits", [](char* b) { return wsprintf(b, "[%.3d]", 7); }, "[007]"},
    {"precision_and_width", [](char* b) { return wsprintf(b, "[%5.3x]", 0xA); }, "[  00a]"},
    {"narrow_width", [](char* b) { return wsprintf(b, "[%1d]", 123); }, "[123]"},
    {"character", [](char* b) { return wsprintf(b, "%c", 'A'); }, "A"},
    {"character_width", [](char* b) { return wsprintf(b, "[%3c]", 'A'); }, "[  A]"},
    {"eight_bit_character", [](char* b) { return wsprintf(b, "%c", 0xE9); }, "\xE9"},
    {"text", [](char* b) { return wsprintf(b, "%s", "abc"); }, "abc"},
    {"text_precision", [](char* b) { return wsprintf(b, "%.2s", "abc"); }, "ab"},
    {"text_precision_stops_reading", [](char* b) { return wsprintf(b, "%.3s", kThree); }, "xyz"},
    {"text_width", [](char* b) { return wsprintf(b, "[%5s]", "ab"); }, "[   ab]"},
    {"text_left", [](char* b) { return wsprintf(b, "[%-5s]", "ab"); }, "[ab   ]"},
    {"null_text", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }, "(null)"},
    {"percent", [](char* b) { return wsprintf(b, "100%%"); }, "100%"},
    {"percent_at_end", [](char* b) { return wsprintf(b, "50%"); }, "50"},
    {"unknown_conversion", [](char* b) { return wsprintf(b, "%q"); }, "q"},
    {"mixed", [](char* b) { return wsprintf(b, "%s=%i (%c)", "Max_Bullets", 7, 'x'); }, "Max_Bullets=7 (x)"},
    {"empty_format", [](char* b) { return wsprintf(b, ""); }, ""},
    {"long_text_cut_at_1023", [](char* b) { return wsprintf(b, "%s", std::string(2000, 'a').c_str()); },
     std::string(1023, 'a')},
    {"wide_field_cut_at_1023", [](char* b) { return wsprintf(b, "%99999d", 1); }, std::string(1023, ' ')},
    {"plain_text_cut_at_1023", [](char* b) { return wsprintf(b, std::string(1500, 'p').c_str()); },
     std::string(1023, 'p')},
};

INSTANTIATE_TEST_SUITE_P(Cases, Wsprintf, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WsprintfNull, NullBufferOrFormatWritesNothingHarmful)
{
    EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
    // The buffer starts out as filler, so the empty text expected below proves that a null format
    // still stores a terminator.
    char buffer[4] = "###";
    EXPECT_EQ(wsprintf(buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
