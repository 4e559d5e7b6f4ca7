// Splits a resource script into tokens: names, numbers, quoted texts (with
// their C escapes already applied), punctuation and preprocessor lines.
// Comments are dropped.
#pragma once

#include "source_error.h"

#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class TokenKind {
    Name,       // WS_CHILD, DIALOG, S1
    Number,     // 100, 0x50, 4000L
    Text,       // "OK"
    Punct,      // , | ( ) - { }
    Directive,  // a whole line that starts with '#'
    End,        // after the last token
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;      // the name, the text after escapes, the punctuation or the directive line
    long long number = 0;  // for Number
    int line = 0;
};

std::vector<Token> Tokenize(const std::string& file, std::string_view source);

}  // namespace rc
