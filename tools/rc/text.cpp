/*
 * Uppercases a string in its own by-value copy, byte by byte.
 */
#include "text.h"

#include <cctype>

namespace rc {

std::string Upper(std::string text)
{
    // toupper takes only unsigned char values or EOF, so a negative char is converted first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace rc
