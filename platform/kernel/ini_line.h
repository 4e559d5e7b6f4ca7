// What one line of a profile (INI) file says: a section header, a key with
// its value, or nothing that a lookup sees (a comment, a blank line, junk).
#pragma once

#include <string>
#include <string_view>

namespace kernel::ini {

enum class LineKind {
    Other,    // comment, blank, or a line that is neither header nor key
    Section,  // "[name]"
    Key,      // "name=value"
};

struct LineMeaning {
    LineKind kind = LineKind::Other;
    std::string_view name;   // blanks trimmed
    std::string_view value;  // keys only: blanks trimmed, one pair of quotes removed
};

// The text without the blanks at its ends.
std::string_view Trim(std::string_view text);

// The form in which a value is written so that it reads back as exactly that
// value: as it is, or in double quotes when reading would otherwise lose the
// blanks at its ends or a pair of quotes around it.
std::string WrittenValue(std::string_view value);

// Reads a line given without its line end. A NUL byte ends what the line says.
LineMeaning ParseLine(std::string_view text);

// Whether a name or value can be written so that it reads back as written:
// none holds a line break, a section name no ']', and a key name, which must
// not be empty, no '=' and no start that reads as a header or comment.
bool IsWritableSection(std::string_view section);
bool IsWritableKey(std::string_view key);
bool IsWritableValue(std::string_view value);

}  // namespace kernel::ini
