/*
 * Gives one line of INI text its meaning and decides which names and values can be written.
 * ParseLine trims the line, sorts it by its first character and passes the text after the equals
 * sign to ReadValue, which WrittenValue also calls to test whether a value needs quotes. The views
 * that Trim and ParseLine return point into the caller's text, so that text must outlive them.
 */
#include "ini_line.h"

namespace kernel::ini {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kLineBreaks = "\r\n";

bool Contains(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

// What a value reads back as: blanks trimmed, one pair of matching double
// or single quotes removed.
std::string_view ReadValue(std::string_view text)
{
    std::string_view value = Trim(text);
    // The size check keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string_view Trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string WrittenValue(std::string_view value)
{
    // The value "a", quotes included, reads back as a, so it gains an outer pair, the only one
    // that reading strips.
    if (ReadValue(value) == value)
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

LineMeaning ParseLine(std::string_view text)
{
    text = Trim(text.substr(0, text.find('\0')));
    LineMeaning meaning;
    if (text.empty() || text.front() == ';')
        return meaning;
    if (text.front() == '[') {
        // A header without its closing bracket stays Other, even when it contains an equals sign.
        std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            meaning.kind = LineKind::Section;
            meaning.name = Trim(text.substr(1, close - 1));
        }
        return meaning;
    }
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return meaning;
    std::string_view name = Trim(text.substr(0, equals));
    if (name.empty())
        return meaning;
    meaning.kind = LineKind::Key;
    meaning.name = name;
    meaning.value = ReadValue(text.substr(equals + 1));
    return meaning;
}

bool IsWritableSection(std::string_view section)
{
    return !Contains(section, kLineBreaks) && !Contains(section, "]");
}

bool IsWritableKey(std::string_view key)
{
    key = Trim(key);
    return !key.empty() && !Contains(key, kLineBreaks) && !Contains(key, "=") && key.front() != '[' &&
           key.front() != ';';
}

bool IsWritableValue(std::string_view value) { return !Contains(value, kLineBreaks); }

}  // namespace kernel::ini
