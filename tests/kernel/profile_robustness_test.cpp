// Broken, binary and huge profile files are read without a crash and without
// reading out of bounds (the sanitizer build checks the latter), and a write
// to them changes only what it must.

#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using kernel_test::TemporaryWindowsDirectory;
using namespace std::string_literals;

// Bytes drawn from an alphabet; a fixed seed keeps every run the same.
std::string Junk(std::size_t size, std::string_view alphabet, unsigned seed)
{
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence the minus one. The alphabet must not be empty: zero minus
    // one would wrap to the largest size_t and the index would run out of range.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string junk(size, '\0');
    for (char& c : junk)
        c = alphabet[pick(random)];
    return junk;
}

std::string AllBytes()
{
    // The string gets its full length first and is then filled by index, so the zero byte is an
    // ordinary member of it and does not end it.
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return bytes;
}

struct JunkCase {
    const char* label;
    std::string file;
};

// googletest finds this by the type's namespace and prints the label, not the file, which runs to
// megabytes in some cases.
void PrintTo(const JunkCase& c, std::ostream* out) { *out << c.label; }

class ProfileJunk : public ::testing::TestWithParam<JunkCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileJunk, ReadsSafelyAndWritesOnlyTheNewLines)
{
    const std::string& file = GetParam().file;
    windir_.write("junk.ini", file);
    char buffer[80];
    // Size 1 has room for the terminator alone, so the count must then be 0; 80 is the whole
    // buffer.
    for (int size : {1, 2, 7, 80}) {
        SCOPED_TRACE(size);
        for (const char* section : {"S", "a", "["}) {
            // Filled anew before the read, so that a terminator left by an earlier call cannot
            // hide a missing one.
            std::memset(buffer, '#', sizeof buffer);
            int count = GetPrivateProfileString(section, "K", "", buffer, size, "junk.ini");
            ASSERT_GE(count, 0);
            ASSERT_LT(count, size);
            // This also shows that no zero byte of the file gets into a value, as strlen would
            // stop at it.
            EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(count));
            // A null key asks for the list of key names. Each name has its own zero, so strlen
            // would stop after the first one, and the test looks at the byte at the returned count
            // instead.
            count = GetPrivateProfileString(section, nullptr, "", buffer, size, "junk.ini");
            ASSERT_GE(count, 0);
            ASSERT_LT(count, size);
            EXPECT_EQ(buffer[count], '\0');
        }
    }
    // The result is not compared; the call only has to come back from whatever number the junk
    // holds.
    GetPrivateProfileInt("a", "a", 0, "junk.ini");

    ASSERT_EQ(WritePrivateProfileString("Fresh Section", "K", "v", "junk.ini"), TRUE);
    std::string after = windir_.read("junk.ini").value_or("");
    // A file that cannot be read counts as empty and fails here, except in the case whose file was
    // empty to begin with; there the read back below notices it.
    ASSERT_GE(after.size(), file.size());
    EXPECT_EQ(after.substr(0, file.size()), file);
    GetPrivateProfileString("Fresh Section", "K", "", buffer, sizeof buffer, "junk.ini");
    EXPECT_STREQ(buffer, "v");
}

// The s suffix keeps the zero byte inside the second alphabet. As a plain literal it would end
// there and lose the letters a, S and K, and with them the names that the lookups above ask for.
const JunkCase kJunkCases[] = {
    {"empty", ""},
    {"every_byte", AllBytes()},
    {"random_bytes", Junk(256 * 1024, AllBytes(), 1)},
    {"random_ini_pieces", Junk(256 * 1024, "[]=;\"'\n\r \t\0aSK"s, 2)},
    {"only_line_ends", "\n\r\n\r\r\n\n"},
    {"unterminated_header_at_end", "[S]\nK=1\n[a"},
    {"open_brackets", std::string(100000, '[')},
    {"equals_signs", std::string(100000, '=')},
    {"one_long_line", "[S]\nK=" + std::string(4 * 1024 * 1024, 'x')},
    {"millions_of_empty_lines", "[S]\n" + std::string(4 * 1024 * 1024, '\n') + "K=1\n"},
    {"many_sections", Junk(64 * 1024, "[]S\n"s, 3)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileJunk, ::testing::ValuesIn(kJunkCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct MalformedCase {
    const char* label;
    std::string file;
    std::string key;
    std::string expected;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.label; }

class ProfileMalformed : public ::testing::TestWithParam<MalformedCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileMalformed, ReadsWhatTheLineSays)
{
    const MalformedCase& c = GetParam();
    windir_.write("bad.ini", c.file);
    char buffer[80];
    // The buffer takes 79 characters and the zero, which is why the value of 100000 letters is
    // expected as 79.
    int count = GetPrivateProfileString("S", c.key.c_str(), "default", buffer, sizeof buffer, "bad.ini");
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
}

// A zero byte acts as the end of its line's text: ab, zero, cd reads as ab, and a zero before the
// equals sign leaves a line without a key. A header that lacks its bracket does not end the
// section before it, so K is still found in S. The last case needs case folding beyond ASCII, as
// 0xE9 in the file must match 0xC9 in the request.
const MalformedCase kMalformedCases[] = {
    {"nul_ends_value", "[S]\nK=ab\0cd\n"s, "K", "ab"},
    {"nul_before_equals", "[S]\nK\0=1\n"s, "K", "default"},
    {"nul_in_header", "[S\0]\nK=1\n"s, "K", "default"},
    {"nul_line_between", "[S]\n\0\0\0\nK=1\n"s, "K", "1"},
    {"long_key_name", "[S]\n" + std::string(100000, 'k') + "=found\n", std::string(100000, 'K'), "found"},
    {"long_value_cut", "[S]\nK=" + std::string(100000, 'v') + "\n", "K", std::string(79, 'v')},
    {"stray_carriage_returns", "[S]\r\r\nK=1\r\r\n"s, "K", "1"},
    {"header_without_close_then_key", "[S]\n[broken\nK=1\n"s, "K", "1"},
    {"eight_bit_names", "[S]\n\xE9\xE8=\xFF\xFE\n"s, "\xC9\xC8", "\xFF\xFE"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileMalformed, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
