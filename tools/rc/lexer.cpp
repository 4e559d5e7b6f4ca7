/*
 * Walks the source once from front to back, with one position and one line number shared by all
 * the scanning methods. The main loop looks at the next character, drops white space and comments,
 * and hands the rest to a method that consumes exactly one token and leaves the position just
 * after it. Newlines are counted as they are passed, which gives tokens and errors their line. The
 * first mistake throws a SourceError, so a returned list covers the whole source and finishes with
 * an End token.
 */
#include "lexer.h"

#include <cctype>

namespace rc {

namespace {

// The character functions are undefined for negative values, which a plain char above 0x7F may be,
// hence the cast here and in the calls below.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Lexer {
public:
    Lexer(const std::string& file, std::string_view source) : file_(file), src_(source) {}

    // Runs once per object, since the position is not rewound. lineStart stays true across spaces
    // and comments, so a directive may be indented, but a '#' after another token on its line is
    // an unexpected character.
    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        bool lineStart = true;
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            // This test must come before the white space test, which would also accept a newline
            // and skip it without counting.
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (startsWith("//")) {
                skipLine();
            } else if (startsWith("/*")) {
                skipBlockComment();
            } else if (c == '#' && lineStart) {
                tokens.push_back(directive());
            } else {
                lineStart = false;
                tokens.push_back(token());
            }
        }
        tokens.push_back(Token{TokenKind::End, "end of file", 0, line_});
        return tokens;
    }

private:
    // Being noreturn lets token() and escape() end in a call to it without returning a value.
    [[noreturn]] void fail(const std::string& message) const { throw SourceError({file_, line_}, message); }

    // Near the end of the source substr gives a shorter piece, which simply fails to match.
    bool startsWith(std::string_view prefix) const { return src_.substr(pos_, prefix.size()) == prefix; }

    // Stops in front of the newline, so that run() still counts it and sets lineStart again.
    void skipLine()
    {
        while (pos_ < src_.size() && src_[pos_] != '\n')
            ++pos_;
    }

    void skipBlockComment()
    {
        // An unclosed comment is reported where it was opened; by then line_ has reached the end
        // of the file.
        int opened = line_;
        pos_ += 2;
        while (pos_ < src_.size() && !startsWith("*/")) {
            if (src_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (pos_ >= src_.size())
            throw SourceError({file_, opened}, "comment is not closed");
        pos_ += 2;
    }

    Token directive()
    {
        std::size_t start = pos_;
        skipLine();
        std::string_view text = src_.substr(start, pos_ - start);
        // Also removes the carriage return left by files with CR LF line ends.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        return Token{TokenKind::Directive, std::string(text), 0, line_};
    }

    Token token()
    {
        char c = src_[pos_];
        if (IsNameStart(c))
            return name();
        if (std::isdigit(static_cast<unsigned char>(c)))
            return number();
        if (c == '"')
            return text();
        // A minus sign is a token of its own, so -1 arrives as '-' followed by the number 1.
        if (std::string_view(",|()-{}").find(c) != std::string_view::npos) {
            ++pos_;
            return Token{TokenKind::Punct, std::string(1, c), 0, line_};
        }
        fail(std::string("unexpected character '") + c + "'");
    }

    Token name()
    {
        std::size_t start = pos_;
        while (pos_ < src_.size() && IsNameChar(src_[pos_]))
            ++pos_;
        return Token{TokenKind::Name, std::string(src_.substr(start, pos_ - start)), 0, line_};
    }

    // Reads decimal, or hex after 0x; a leading zero alone does not change the base. 0x50 gives 5,
    // then 5 * 16 + 0 = 80. The suffixes L and U are accepted and stay in the token's text but do
    // not affect the value.
    Token number()
    {
        std::size_t start = pos_;
        int base = 10;
        if (startsWith("0x") || startsWith("0X")) {
            base = 16;
            pos_ += 2;
        }
        unsigned long long value = 0;
        std::size_t digits = 0;
        while (pos_ < src_.size()) {
            int digit = HexDigit(src_[pos_]);
            // HexDigit also accepts letters, so in a decimal number an 'A' counts as 10 and stops
            // the loop here.
            if (digit < 0 || digit >= base)
                break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Testing after every digit keeps the value within 32 bits before the next
            // multiplication, so the 64-bit variable cannot overflow. 4294967295 is accepted and
            // 4294967296 is not.
            if (value > 0xFFFFFFFFull)
                fail("number is too large");
            ++digits;
            ++pos_;
        }
        while (pos_ < src_.size() && (src_[pos_] == 'L' || src_[pos_] == 'l' || src_[pos_] == 'U' || src_[pos_] == 'u'))
            ++pos_;
        // Catches a bare "0x" and numbers that run into a name, such as 12AB. The extra character
        // in the message is the one that stopped the scan.
        if (digits == 0 || (pos_ < src_.size() && IsNameChar(src_[pos_])))
            fail("malformed number '" + std::string(src_.substr(start, pos_ - start + 1)) + "'");
        return Token{TokenKind::Number, std::string(src_.substr(start, pos_ - start)), static_cast<long long>(value),
                     line_};
    }

    Token text()
    {
        int opened = line_;
        std::string out;
        ++pos_;
        for (;;) {
            if (pos_ >= src_.size() || src_[pos_] == '\n')
                throw SourceError({file_, opened}, "text is not closed");
            char c = src_[pos_++];
            // The source "a""b" in quotes yields a"b, while a quote followed by anything else
            // closes the text.
            if (c == '"') {
                // A doubled quote stands for one quote inside the text.
                if (pos_ < src_.size() && src_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            out += c == '\\' ? escape() : c;
        }
        return Token{TokenKind::Text, out, 0, opened};
    }

    // The character a backslash sequence stands for; pos_ is just past the backslash.
    char escape()
    {
        if (pos_ >= src_.size() || src_[pos_] == '\n')
            fail("backslash at the end of a line");
        char c = src_[pos_++];
        switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'v': return '\v';
        case '\\': return '\\';
        case '"': return '"';
        case '\'': return '\'';
        case '?': return '?';
        case 'x': return hexEscape();
        default:
            if (c >= '0' && c <= '7')
                return octalEscape(c);
            fail(std::string("unknown escape '\\") + c + "'");
        }
    }

    // Takes at most two digits, so \x41B is the letter A followed by a B.
    char hexEscape()
    {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < src_.size() && HexDigit(src_[pos_]) >= 0) {
            value = value * 16 + HexDigit(src_[pos_++]);
            ++digits;
        }
        if (digits == 0)
            fail("'\\x' without hex digits");
        return static_cast<char>(value);
    }

    // The first digit is already consumed and up to two more follow: \101 gives 1, 8, then 65.
    // Three digits can reach 511, so \400, which is 256, is refused.
    char octalEscape(char first)
    {
        int value = first - '0';
        for (int digits = 1; digits < 3 && pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '7'; ++digits)
            value = value * 8 + (src_[pos_++] - '0');
        if (value > 0xFF)
            fail("octal escape is larger than a byte");
        return static_cast<char>(value);
    }

    const std::string& file_;
    std::string_view src_;
    // The next unread character; never beyond the end of src_, which substr requires.
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

// The tokens hold copies of their text, so the source need only live for this call.
std::vector<Token> Tokenize(const std::string& file, std::string_view source) { return Lexer(file, source).run(); }

}  // namespace rc
