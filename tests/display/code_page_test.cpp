/*
 * Checks the conversion between UTF-8 and code page 1252 in both directions. Towards the code
 * page, the result has one entry for each character, empty where the code page has no byte for it;
 * the other way, a byte without a character becomes U+FFFD. Hand-written cases cover the awkward
 * inputs, and loops over the bytes 0x20 to 0xFF cover the whole printable range.
 */
#include "display/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace display_test {
namespace {

using Bytes = std::vector<std::optional<char>>;

struct CodePageCase {
    const char* what;
    std::string utf8;
    Bytes cp1252;
};

TEST(CodePageTest, Utf8BecomesCodePage1252)
{
    constexpr std::nullopt_t kLacks = std::nullopt;
    // Malformed input counts byte by byte: the three bytes of the surrogate give three empty
    // entries, while the valid four-byte emoji gives one. The literal "a\x80" "b" is split because
    // the b would otherwise be read as another hex digit.
    const CodePageCase cases[] = {
        {"ASCII", "aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
        {"Latin-1 letters", "\xC3\xA9\xC3\xBC\xC2\xA3\xC2\xA7\xC3\xBF", {'\xE9', '\xFC', '\xA3', '\xA7', '\xFF'}},
        {"the no-break space", "\xC2\xA0", {'\xA0'}},
        {"the euro sign", "\xE2\x82\xAC", {'\x80'}},
        {"quotes, dashes and the ellipsis", "\xE2\x80\x9C\xE2\x80\x94\xE2\x80\xA6", {'\x93', '\x97', '\x85'}},
        {"letters of 0x80 to 0x9F", "\xC5\xA0\xC5\x93\xC5\xB8\xC6\x92", {'\x8A', '\x9C', '\x9F', '\x83'}},
        {"Cyrillic, Greek and a snowman", "\xD0\x96\xCE\xB1\xE2\x98\x83", {kLacks, kLacks, kLacks}},
        {"an emoji is one character", "\xF0\x9F\x98\x80", {kLacks}},
        {"C1 controls are not the code page's letters", "\xC2\x80\xC2\x81", {kLacks, kLacks}},
        {"a stray continuation byte", "a\x80" "b", {'a', kLacks, 'b'}},
        {"a cut-off sequence", "\xC3", {kLacks}},
        {"an overlong form", "\xC0\xAF", {kLacks, kLacks}},
        {"a surrogate", "\xED\xA0\x80", {kLacks, kLacks, kLacks}},
        {"nothing", "", {}},
    };
    for (const CodePageCase& c : cases)
        EXPECT_EQ(display::Cp1252FromUtf8(c.utf8), c.cp1252) << c.what;
}

// Every byte that the code page gives a character comes back from that character's UTF-8.
TEST(CodePageTest, EveryCharacterOfTheCodePageComesBack)
{
    // The characters of the bytes 0x80 to 0x9F, indexed by byte - 0x80. A 0 marks a byte without a
    // character: 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
    const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        // Outside 0x80 to 0x9F the code page agrees with Unicode, so the byte is its own code
        // point.
        char32_t ch = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char32_t>(byte);
        if (ch == 0)
            continue;
        // The UTF-8 is built here by hand, so the check does not lean on Utf8FromCp1252. Byte 0x80
        // is U+20AC and becomes E2 82 AC. Three bytes are enough, as the table has nothing above
        // U+2122.
        std::string utf8;
        if (ch < 0x80) {
            utf8 += static_cast<char>(ch);
        } else if (ch < 0x800) {
            utf8 += static_cast<char>(0xC0 | (ch >> 6));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (ch >> 12));
            utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        }
        EXPECT_EQ(display::Cp1252FromUtf8(utf8), Bytes{static_cast<char>(byte)}) << "byte " << byte;
    }
}

TEST(CodePageTest, CodePage1252BecomesUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Configure Pockmarks", "Configure Pockmarks"},
        {"caf\xE9 \xA3\xFF", "caf\xC3\xA9 \xC2\xA3\xC3\xBF"},
        {"\x80\x85\x93\x97", "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x94"},
        {"\x81\x8D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // bytes the code page leaves empty
        {"", ""},
    };
    for (const auto& [cp1252, utf8] : cases)
        EXPECT_EQ(display::Utf8FromCp1252(cp1252), utf8) << cp1252;
    // Every character of the code page goes there and back.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        std::string one(1, static_cast<char>(byte));
        std::string utf8 = display::Utf8FromCp1252(one);
        // U+FFFD stands for a byte without a character and has no way back, so such bytes are
        // passed over.
        if (utf8 != "\xEF\xBF\xBD") {
            EXPECT_EQ(display::Cp1252FromUtf8(utf8), Bytes{static_cast<char>(byte)}) << "byte " << byte;
        }
    }
}

}  // namespace
}  // namespace display_test
