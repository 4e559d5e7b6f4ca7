/*
 * Converts text between UTF-8 and the single bytes of code page 1252, with the kernel's table and
 * lookup for the characters that differ. Cp1252FromUtf8 has Decode take a character off the front
 * and ByteOf find its byte, until the text is used up. Utf8FromCp1252 turns bytes into code points
 * and encodes them itself.
 */
#include "code_page.h"

#include "../kernel/code_page_1252.h"

#include <array>
#include <cstdint>

namespace display {

namespace {

using kernel::kCodePage1252High;

// ASCII and 0xA0 to 0xFF have the same number in both sets. The rest is searched in the table,
// where 0 marks a gap and index i stands for byte 0x80 + i.
std::optional<char> ByteOf(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (std::size_t i = 0; i < kCodePage1252High.size(); ++i)
        if (kCodePage1252High[i] != 0 && kCodePage1252High[i] == ch)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// The character that starts text, and how many bytes it takes; 0 for
// a character when the bytes there are not well-formed UTF-8 (one byte taken).
std::pair<char32_t, std::size_t> Decode(std::string_view text)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Read before any length check, so text must not be empty.
    std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                        : 0;
    if (length == 0 || text.size() < length)
        return {0, 1};
    // Keeps the lead byte's data bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
    char32_t ch = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 1};
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last are not characters.
    constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
    if (ch < kLeast[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
        return {0, 1};
    return {ch, length};
}

}  // namespace

std::vector<std::optional<char>> Cp1252FromUtf8(std::string_view utf8)
{
    std::vector<std::optional<char>> bytes;
    while (!utf8.empty()) {
        auto [ch, length] = Decode(utf8);
        // Decode returns 0 both for malformed bytes and for a real NUL; the byte itself tells them
        // apart.
        bool wellFormed = ch != 0 || utf8[0] == '\0';
        bytes.push_back(wellFormed ? ByteOf(ch) : std::nullopt);
        utf8.remove_prefix(length);
    }
    return bytes;
}

std::string Utf8FromCp1252(std::string_view text)
{
    std::string utf8;
    for (char byte : text) {
        auto code = static_cast<unsigned char>(byte);
        char32_t ch = kernel::UnicodeOf(code);
        if (ch == 0 && code != 0)
            ch = 0xFFFD;
        if (ch < 0x80) {
            utf8 += static_cast<char>(ch);
        } else if (ch < 0x800) {
            utf8 += static_cast<char>(0xC0 | (ch >> 6));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // U+FFFD takes this branch and becomes EF BF BD.
            utf8 += static_cast<char>(0xE0 | (ch >> 12));
            utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return utf8;
}

}  // namespace display
