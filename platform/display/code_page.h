// Text in the Windows character set (code page 1252), made from the UTF-8
// that the window system types, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// Each character of the text as its code page 1252 byte, in order; nothing
// for a character that the code page lacks, and for each byte that is not
// part of well-formed UTF-8.
std::vector<std::optional<char>> Cp1252FromUtf8(std::string_view utf8);
// Text of the Windows character set as UTF-8, for the window system (window
// titles); the five bytes the code page leaves empty become U+FFFD.
std::string Utf8FromCp1252(std::string_view text);

}  // namespace display
