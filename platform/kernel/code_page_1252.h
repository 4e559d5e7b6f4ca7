// Code page 1252, the character set of the program's 8-bit text: the bytes
// 0x80 to 0x9F hold the characters of this table, every other byte is
// Latin-1, the first 256 code points of Unicode. The fonts draw from it and
// the keyboard types into it.
#pragma once

#include <array>

namespace kernel {

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page leaves a byte unused.
inline constexpr std::array<char32_t, 32> kCodePage1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character of a byte; 0 for a byte the code page leaves unused.
constexpr char32_t UnicodeOf(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kCodePage1252High[byte - 0x80] : byte;
}

}  // namespace kernel
