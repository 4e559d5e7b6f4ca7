// Character case in the Windows character set, shared by the string services
// and the profile files (whose section and key names ignore case).
#pragma once

#include "win31.h"

#include <string>
#include <string_view>

namespace kernel {

// a-z and the accented small letters 0xE0 to 0xFE (but not the division
// sign 0xF7) become capitals; every other byte stays as it is.
BYTE UpperChar(BYTE c);

// The same for a character of a text.
inline char UpperLetter(char c) { return static_cast<char>(UpperChar(static_cast<BYTE>(c))); }

// The text in capitals, as UpperChar makes each byte.
std::string UpperText(std::string_view text);

// Compares with case ignored: <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);

inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace kernel
