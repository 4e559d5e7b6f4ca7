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

// Bytes of the code page and the UTF-8 of their characters, written out; the
// five bytes the code page leaves unused are nullptr.
struct KnownByte {
    unsigned char byte;
    const char* utf8;
};

TEST(CodePageTest, KnownBytesAndTheirUtf8)
{
    const KnownByte known[] = {
        {0x20, " "},  // space
        {0x7E, "~"},  // tilde
        {0x80, "\xE2\x82\xAC"},  // euro sign
        {0x81, nullptr},
        {0x82, "\xE2\x80\x9A"},  // single low-9 quotation mark
        {0x83, "\xC6\x92"},  // latin small letter f with hook
        {0x84, "\xE2\x80\x9E"},  // double low-9 quotation mark
        {0x85, "\xE2\x80\xA6"},  // horizontal ellipsis
        {0x86, "\xE2\x80\xA0"},  // dagger
        {0x87, "\xE2\x80\xA1"},  // double dagger
        {0x88, "\xCB\x86"},  // modifier letter circumflex accent
        {0x89, "\xE2\x80\xB0"},  // per mille sign
        {0x8A, "\xC5\xA0"},  // latin capital letter s with caron
        {0x8B, "\xE2\x80\xB9"},  // single left-pointing angle quotation mark
        {0x8C, "\xC5\x92"},  // latin capital ligature oe
        {0x8D, nullptr},
        {0x8E, "\xC5\xBD"},  // latin capital letter z with caron
        {0x8F, nullptr},
        {0x90, nullptr},
        {0x91, "\xE2\x80\x98"},  // left single quotation mark
        {0x92, "\xE2\x80\x99"},  // right single quotation mark
        {0x93, "\xE2\x80\x9C"},  // left double quotation mark
        {0x94, "\xE2\x80\x9D"},  // right double quotation mark
        {0x95, "\xE2\x80\xA2"},  // bullet
        {0x96, "\xE2\x80\x93"},  // en dash
        {0x97, "\xE2\x80\x94"},  // em dash
        {0x98, "\xCB\x9C"},  // small tilde
        {0x99, "\xE2\x84\xA2"},  // trade mark sign
        {0x9A, "\xC5\xA1"},  // latin small letter s with caron
        {0x9B, "\xE2\x80\xBA"},  // single right-pointing angle quotation mark
        {0x9C, "\xC5\x93"},  // latin small ligature oe
        {0x9D, nullptr},
        {0x9E, "\xC5\xBE"},  // latin small letter z with caron
        {0x9F, "\xC5\xB8"},  // latin capital letter y with diaeresis
        {0xA0, "\xC2\xA0"},  // no-break space
        {0xA9, "\xC2\xA9"},  // copyright sign
        {0xBF, "\xC2\xBF"},  // inverted question mark
        {0xC0, "\xC3\x80"},  // latin capital letter a with grave
        {0xD7, "\xC3\x97"},  // multiplication sign
        {0xE9, "\xC3\xA9"},  // latin small letter e with acute
        {0xF7, "\xC3\xB7"},  // division sign
        {0xFF, "\xC3\xBF"},  // latin small letter y with diaeresis
    };
    for (const KnownByte& k : known) {
        const std::string one(1, static_cast<char>(k.byte));
        if (k.utf8) {
            EXPECT_EQ(display::Utf8FromCp1252(one), k.utf8) << "byte " << int(k.byte);
            EXPECT_EQ(display::Cp1252FromUtf8(k.utf8), Bytes{static_cast<char>(k.byte)}) << "byte " << int(k.byte);
        } else {
            EXPECT_EQ(display::Utf8FromCp1252(one), "\xEF\xBF\xBD") << "byte " << int(k.byte);
            // The C1 control of the same number (C2 81 for 0x81) is not that byte.
            const std::string control{'\xC2', static_cast<char>(k.byte)};
            EXPECT_EQ(display::Cp1252FromUtf8(control), Bytes{std::nullopt}) << "byte " << int(k.byte);
        }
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
