// Reading profile files: names, blanks, quotes, comments, duplicates,
// defaults, buffer sizes and the key list, as Windows reads them.

#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using kernel_test::TemporaryWindowsDirectory;

// Tables of small files and the answers expected for them drive the string, key list and integer
// reads. For each case a fixture supplies a fresh Windows directory, the test writes the case's
// text there as test.ini, asks for it by bare name and compares the result. String and list reads
// go into a buffer filled with '#', so that a byte written too far shows up. The plain tests cover
// what does not fit a table: no room at all, a default that shares the buffer, a file named by its
// path, and a result taken as signed.
constexpr int kRoom = 64;

struct StringCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* label;
    const char* file;  // null: no file at all
    const char* section;
    const char* key;
    const char* fallback;
    // Passed on as the buffer size, so it may not exceed kRoom. The expected text must also leave
    // one byte free after its terminator for the overrun check.
    int size;
    const char* expected;
};

// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const StringCase& c, std::ostream* out) { *out << c.label; }

class ProfileStringRead : public ::testing::TestWithParam<StringCase> {
protected:
    // Built anew for every case, so a case without a file finds none left by the case before.
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileStringRead, GivesTheValueWindowsGives)
{
    const StringCase& c = GetParam();
    if (c.file)
        windir_.write("test.ini", c.file);
    char buffer[kRoom];
    std::memset(buffer, '#', sizeof buffer);
    int count = GetPrivateProfileString(c.section, c.key, c.fallback, buffer, c.size, "test.ini");
    EXPECT_STREQ(buffer, c.expected);
    // The count leaves the terminator out, so buffer[count] is the terminator and buffer[count +
    // 1] the first byte that must be untouched. With size 4 and "abcdef" the call gives "abc" and
    // 3, and buffer[4] lies just past the size.
    EXPECT_EQ(count, static_cast<int>(std::strlen(c.expected)));
    // Nothing is written past the terminator.
    EXPECT_EQ(buffer[count + 1], '#');
}

// The accented names are split into two literals because a hex escape takes every hex digit that
// follows: the "c" of "cran" would otherwise become part of the escape.
const StringCase kStringCases[] = {
    {"plain", "[S]\nK=value\n", "S", "K", "d", kRoom, "value"},
    {"section_and_key_ignore_case", "[Sec]\nKey=v\n", "sEC", "kEY", "d", kRoom, "v"},
    {"accented_names_ignore_case", "[\xC9" "cran]\ncl\xC9=1\n", "\xE9" "CRAN", "CL\xE9", "d", kRoom, "1"},
    {"blanks_around_names_and_value", "  [ Sec ]  \n \t Key \t=  some value \t \n", "Sec", "Key", "d", kRoom,
     "some value"},
    {"blanks_around_asked_names", "[Sec]\nKey=v\n", " Sec ", " Key ", "d", kRoom, "v"},
    {"double_quotes_removed", "[S]\nK=\"  a b  \"\n", "S", "K", "d", kRoom, "  a b  "},
    {"single_quotes_removed", "[S]\nK='x'\n", "S", "K", "d", kRoom, "x"},
    {"only_one_pair_of_quotes", "[S]\nK=\"\"x\"\"\n", "S", "K", "d", kRoom, "\"x\""},
    {"unmatched_quotes_stay", "[S]\nK=\"x'\n", "S", "K", "d", kRoom, "\"x'"},
    {"lone_quote_stays", "[S]\nK=\"\n", "S", "K", "d", kRoom, "\""},
    {"inner_quotes_stay", "[S]\nK=a \"b\" c\n", "S", "K", "d", kRoom, "a \"b\" c"},
    {"comment_line_skipped", "[S]\n;K=1\nK=2\n", "S", "K", "d", kRoom, "2"},
    {"indented_comment_skipped", "[S]\n  ; K=1\n", "S", "K", "d", kRoom, "d"},
    {"commented_section_skipped", ";[S]\nK=1\n", "S", "K", "d", kRoom, "d"},
    {"semicolon_later_is_value", "[S]\nK=a ; b\n", "S", "K", "d", kRoom, "a ; b"},
    {"first_duplicate_key_counts", "[S]\nK=1\nk=2\n", "S", "K", "d", kRoom, "1"},
    {"first_duplicate_section_counts", "[S]\nA=1\n[s]\nA=2\n", "S", "A", "d", kRoom, "1"},
    {"second_duplicate_section_unseen", "[S]\nA=1\n[s]\nB=3\n", "S", "B", "d", kRoom, "d"},
    {"missing_file", nullptr, "S", "K", "fallback", kRoom, "fallback"},
    {"missing_section", "[T]\nK=1\n", "S", "K", "fallback", kRoom, "fallback"},
    {"missing_key", "[S]\nJ=1\n", "S", "K", "fallback", kRoom, "fallback"},
    {"null_default_is_empty", "[S]\n", "S", "K", nullptr, kRoom, ""},
    {"key_of_other_section_unseen", "[A]\nK=1\n[B]\nJ=2\n", "B", "K", "d", kRoom, "d"},
    {"key_before_any_section_unseen", "K=1\n[S]\n", "S", "K", "d", kRoom, "d"},
    {"empty_value_is_not_missing", "[S]\nK=\n", "S", "K", "d", kRoom, ""},
    {"name_is_not_a_prefix", "[S]\nKey=1\n", "S", "Ke", "d", kRoom, "d"},
    {"line_without_equals_ignored", "[S]\nK\nK=2\n", "S", "K", "d", kRoom, "2"},
    {"unterminated_header_is_no_section", "[S\nK=1\n", "S", "K", "d", kRoom, "d"},
    {"text_after_header_ignored", "[S] trailing\nK=1\n", "S", "K", "d", kRoom, "1"},
    {"crlf_line_ends", "[S]\r\nK=v\r\n", "S", "K", "d", kRoom, "v"},
    {"no_final_newline", "[S]\nK=v", "S", "K", "d", kRoom, "v"},
    {"value_cut_to_size", "[S]\nK=abcdef\n", "S", "K", "d", 4, "abc"},
    {"value_that_just_fits", "[S]\nK=abc\n", "S", "K", "d", 4, "abc"},
    {"size_one_gives_empty", "[S]\nK=abcdef\n", "S", "K", "d", 1, ""},
    {"default_cut_to_size", nullptr, "S", "K", "fallback", 5, "fall"},
    {"null_section_gives_default", "[S]\nK=1\n", nullptr, "K", "d", kRoom, "d"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileStringRead, ::testing::ValuesIn(kStringCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A size of zero or less, or a null buffer, returns 0 and leaves the buffer alone; not even a
// terminator is written.
TEST(ProfileStringReadSize, NoRoomCopiesNothing)
{
    TemporaryWindowsDirectory windir;
    windir.write("test.ini", "[S]\nK=value\n");
    for (int size : {0, -1, -1000}) {
        char buffer[8] = "#######";
        EXPECT_EQ(GetPrivateProfileString("S", "K", "d", buffer, size, "test.ini"), 0) << size;
        EXPECT_STREQ(buffer, "#######") << size;
    }
    EXPECT_EQ(GetPrivateProfileString("S", "K", "d", nullptr, 10, "test.ini"), 0);
}

// There is no test.ini here, so the call has to copy the default onto itself. Clearing the buffer
// before reading the default would lose it; the 11 is the length of "own default".
TEST(ProfileStringReadSize, DefaultMayBeTheBufferItself)
{
    TemporaryWindowsDirectory windir;
    char buffer[16] = "own default";
    EXPECT_EQ(GetPrivateProfileString("S", "K", buffer, buffer, sizeof buffer, "test.ini"), 11);
    EXPECT_STREQ(buffer, "own default");
}

TEST(ProfileStringReadSize, FileGivenByPathIsUsedAsGiven)
{
    TemporaryWindowsDirectory windir;
    // The order of the two matters: the directory made last is where bare names are looked up. It
    // stays empty, so the same file name finds the value by path and only the default "d" without
    // one.
    TemporaryWindowsDirectory elsewhere;  // now the Windows directory
    windir.write("test.ini", "[S]\nK=by path\n");
    std::string path = windir.file("test.ini").string();
    char buffer[kRoom];
    GetPrivateProfileString("S", "K", "d", buffer, kRoom, path.c_str());
    EXPECT_STREQ(buffer, "by path");
    GetPrivateProfileString("S", "K", "d", buffer, kRoom, "test.ini");
    EXPECT_STREQ(buffer, "d");
}

// ---------------------------------------------------------------------------
// Key lists (key NULL)

struct ListCase {
    const char* label;
    const char* file;
    int size;
    // A std::string, because a C string would end at the zero after the first name. The table's
    // literals carry the s suffix for the same reason.
    std::string expected;  // the buffer up to and including its final zero
    int count;             // what the call returns
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.label; }

class ProfileKeyList : public ::testing::TestWithParam<ListCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

// A null key asks for the names of the section's keys, each ended by a zero, with one more zero
// after the last.
TEST_P(ProfileKeyList, ListsTheSectionsKeys)
{
    const ListCase& c = GetParam();
    windir_.write("test.ini", c.file);
    char buffer[kRoom];
    std::memset(buffer, '#', sizeof buffer);
    int count = GetPrivateProfileString("S", nullptr, "d", buffer, c.size, "test.ini");
    // Compared by length, since the zeros inside the list would stop a string comparison at the
    // first name.
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected);
    // The zero after each name counts: Alpha, beta and Gamma give 6 + 5 + 6 = 17. Cut to size 4,
    // "Alpha" keeps two letters and gets two zeros, and the count is 2. A missing section gives
    // the default as a plain string instead, "d" with count 1.
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(buffer[c.expected.size()], '#');
}

using namespace std::string_literals;

// The count leaves the final zero out; a list cut to fit counts size - 2.
const ListCase kListCases[] = {
    {"keys_in_order", "[S]\nAlpha=1\n beta = 2\nGamma=\n", kRoom, "Alpha\0beta\0Gamma\0\0"s, 17},
    {"only_this_section", "[T]\nX=1\n[S]\nA=1\n[U]\nY=2\n", kRoom, "A\0\0"s, 2},
    {"comments_and_junk_left_out", "[S]\n;C=3\nA=1\nno equals\n=nameless\nB=2\n", kRoom, "A\0B\0\0"s, 4},
    {"duplicate_listed_once", "[S]\nA=1\nb=2\na=3\n", kRoom, "A\0b\0\0"s, 4},
    {"first_of_equal_sections", "[S]\nA=1\n[s]\nB=2\n", kRoom, "A\0\0"s, 2},
    {"empty_section", "[S]\n[T]\nA=1\n", kRoom, "\0"s, 0},
    {"just_fits", "[S]\nA=1\nB=2\n", 5, "A\0B\0\0"s, 4},
    {"cut_ends_in_two_zeros", "[S]\nA=1\nB=2\n", 4, "A\0\0\0"s, 2},
    {"cut_inside_a_name", "[S]\nAlpha=1\n", 4, "Al\0\0"s, 2},
    {"size_one", "[S]\nA=1\n", 1, "\0"s, 0},
    {"missing_section_gives_default", "[T]\nA=1\n", kRoom, "d\0"s, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileKeyList, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Integers

struct IntCase {
    const char* label;
    const char* value;  // null: no such key
    int fallback;
    UINT expected;
};

void PrintTo(const IntCase& c, std::ostream* out) { *out << c.label; }

class ProfileIntRead : public ::testing::TestWithParam<IntCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

// The result is the number modulo 65536, and a default goes through the same reduction: -3 reads
// as 65533, and a default of -1 as 0xFFFF.
TEST_P(ProfileIntRead, ReadsLeadingDigitsIn16Bits)
{
    const IntCase& c = GetParam();
    // The section exists in every case, so a null value tests a missing key and not a missing
    // section.
    std::string file = "[S]\nOther=9\n";
    if (c.value)
        file += std::string("K=") + c.value + "\n";
    windir_.write("test.ini", file);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", c.fallback, "test.ini"), c.expected);
}

// A value that is empty or blank counts as missing and gives the default, unlike in the string
// read, where it gives an empty string. Text with no leading digits, such as "abc" or a lone "-",
// is a value and reads as 0. Digits end at the first other character, so "0x10" gives 0 and "12
// 34" gives 12.
const IntCase kIntCases[] = {
    {"plain", "7", 5, 7},
    {"digits_then_text", "7abc", 5, 7},
    {"text_only_is_zero", "abc", 5, 0},
    {"negative", "-3", 5, static_cast<UINT>(65536 - 3)},
    {"plus_sign", "+12", 5, 12},
    {"sign_alone_is_zero", "-", 5, 0},
    {"empty_gives_default", "", 5, 5},
    {"blank_gives_default", "   ", 5, 5},
    {"missing_gives_default", nullptr, 5, 5},
    {"negative_default_as_16_bits", nullptr, -1, 0xFFFF},
    {"blanks_trimmed", "  42  ", 5, 42},
    {"quoted", "\"9\"", 5, 9},
    {"stops_at_blank", "12 34", 5, 12},
    {"no_hex", "0x10", 5, 0},
    {"beyond_signed_range", "40000", 5, 40000},
    {"largest", "65535", 5, 65535},
    {"wraps_at_65536", "65536", 5, 0},
    {"wraps_beyond", "70000", 5, static_cast<UINT>(70000 - 65536)},
    {"negative_wraps", "-40000", 5, static_cast<UINT>(-40000 + 65536)},
    // 10^21 is a multiple of 2^16.
    {"long_digit_run", "1000000000000000000000", 5, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntRead, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileIntReadSigned, ValueOverSignedRangeReadsNegativeAsSigned)
{
    TemporaryWindowsDirectory windir;
    windir.write("test.ini", "[S]\nK=40000\n");
    // 40000 does not fit a signed 16-bit integer, whose largest value is 32767, so the cast gives
    // 40000 - 65536 = -25536.
    EXPECT_EQ(static_cast<std::int16_t>(GetPrivateProfileInt("S", "K", 5, "test.ini")), -25536);
}

}  // namespace
