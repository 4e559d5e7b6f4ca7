/*
 * Turns key names and typed characters into key strokes by two separate routes. KeyFromName strips
 * the modifiers, has KeyOfName look up the rest, then picks the character the modifiers leave;
 * KeyForChar works back from a character to the key and Shift that type it. The tables are
 * constant, and nothing is kept between calls.
 */
#include "key_names.h"

#include <array>

namespace display {

namespace {

// A key of the US layout: its virtual key and what it types alone and with Shift.
struct LayoutKey {
    WORD vk;
    char plain;
    char shifted;
};

// The punctuation keys (Windows calls them the OEM keys).
constexpr std::array<LayoutKey, 11> kPunctuation{{
    {0xBA, ';', ':'},
    {0xBB, '=', '+'},
    {0xBC, ',', '<'},
    {0xBD, '-', '_'},
    {0xBE, '.', '>'},
    {0xBF, '/', '?'},
    {0xC0, '`', '~'},
    {0xDB, '[', '{'},
    {0xDC, '\\', '|'},
    {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
}};

// What Shift with the digit keys 0 to 9 types.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

struct NamedKey {
    std::string_view name;
    WORD vk;
    // 0 for a key that types nothing. KeyOfName uses it both with and without Shift, so Shift+Tab
    // still types a tab.
    char ch;
};

constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"F1", VK_F1, 0},
    {"F2", VK_F2, 0},
    {"F3", VK_F3, 0},
    {"F4", VK_F4, 0},
    {"F5", VK_F5, 0},
    {"F6", VK_F6, 0},
    {"F7", VK_F7, 0},
    {"F8", VK_F8, 0},
    {"F9", VK_F9, 0},
    {"F10", VK_F10, 0},
    {"F11", VK_F11, 0},
    {"F12", VK_F12, 0},
    {"Return", VK_RETURN, '\r'},
    {"Escape", VK_ESCAPE, '\x1B'},
    {"Tab", VK_TAB, '\t'},
    {"Space", VK_SPACE, ' '},
    {"Back", VK_BACK, '\b'},
    {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0},
    {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0},
    {"Home", VK_HOME, 0},
    {"End", VK_END, 0},
    {"Delete", VK_DELETE, 0},
}};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The key a name stands for, without modifiers.
std::optional<LayoutKey> KeyOfName(std::string_view name)
{
    // Virtual keys of letters and digits equal their ASCII codes, so the name is the code: "A"
    // gives 0x41, typing 'a' alone and 'A' with Shift. A lower-case name matches nothing.
    if (name.size() == 1 && IsUpper(name[0]))
        return LayoutKey{static_cast<WORD>(name[0]), static_cast<char>(name[0] - 'A' + 'a'), name[0]};
    if (name.size() == 1 && IsDigit(name[0]))
        return LayoutKey{static_cast<WORD>(name[0]), name[0], kShiftedDigits[static_cast<std::size_t>(name[0] - '0')]};
    for (const NamedKey& key : kNamedKeys)
        if (key.name == name)
            return LayoutKey{key.vk, key.ch, key.ch};
    return std::nullopt;
}

// What a key types with Ctrl held: a letter its control code, Return a line
// feed and Back a delete; Escape and Space type as they do alone, other keys nothing.
char CtrlChar(const LayoutKey& key)
{
    switch (key.vk) {
    case VK_RETURN:
        return '\n';
    case VK_BACK:
        return '\x7F';
    case VK_ESCAPE:
    case VK_SPACE:
        return key.plain;
    default:
        // Ctrl+C: 0x43 - 0x41 + 1 = 3. No named key has a code between 'A' and 'Z', so only
        // letters get here with a result.
        return IsUpper(static_cast<char>(key.vk)) ? static_cast<char>(key.vk - 'A' + 1) : 0;
    }
}

}  // namespace

std::optional<KeyStroke> KeyFromName(std::string_view name)
{
    KeyStroke stroke;
    // Each turn takes one modifier off the front: "Ctrl+Shift+A" leaves "Shift+A", then "A".
    // "Shift+" leaves an empty name, which KeyOfName rejects.
    for (std::size_t plus = name.find('+'); plus != std::string_view::npos; plus = name.find('+')) {
        std::string_view modifier = name.substr(0, plus);
        bool* held = modifier == "Shift" ? &stroke.shift
                     : modifier == "Ctrl" ? &stroke.ctrl
                     : modifier == "Alt"  ? &stroke.alt
                                          : nullptr;
        // An unknown modifier, or one already held, spoils the whole name.
        if (!held || *held)
            return std::nullopt;
        *held = true;
        name.remove_prefix(plus + 1);
    }
    std::optional<LayoutKey> key = KeyOfName(name);
    if (!key)
        return std::nullopt;
    stroke.vk = key->vk;
    // Ctrl outranks Shift: Ctrl+Shift+A types 0x01, as Ctrl+A does. Alt leaves the character
    // alone.
    stroke.ch = stroke.ctrl ? CtrlChar(*key) : stroke.shift ? key->shifted : key->plain;
    return stroke;
}

KeyStroke KeyForChar(char ch)
{
    KeyStroke stroke;
    stroke.ch = ch;
    if (IsLower(ch)) {
        stroke.vk = static_cast<WORD>(ch - 'a' + 'A');
    } else if (IsUpper(ch) || IsDigit(ch)) {
        stroke.vk = static_cast<WORD>(ch);
        stroke.shift = IsUpper(ch);
    } else if (std::size_t digit = kShiftedDigits.find(ch); digit != std::string_view::npos) {
        // The position in the string is the digit: '%' is at 5, so its key is '5' with Shift.
        stroke.vk = static_cast<WORD>('0' + digit);
        stroke.shift = true;
    } else if (ch == ' ') {
        stroke.vk = VK_SPACE;
    } else if (ch == '\t') {
        stroke.vk = VK_TAB;
    } else {
        // A character appears at most once in the table, so the loop need not stop at a match.
        // Without one, as for a line feed, vk stays 0.
        for (const LayoutKey& key : kPunctuation) {
            if (ch == key.plain || ch == key.shifted) {
                stroke.vk = key.vk;
                stroke.shift = ch == key.shifted;
            }
        }
    }
    return stroke;
}

}  // namespace display
