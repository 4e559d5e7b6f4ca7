/*
 * Reads a resource script by recursive descent over a token list and collects its string tables,
 * dialogs and file resources in a ResourceScript. Directives are carried out as they are met,
 * between resources, so a name has its value from its #define onwards. A header and the value of a
 * #define each get a Parser of their own, but all of them share one Preprocessor, which is how
 * names defined in a header reach the script. File resources are recorded by name and not opened
 * here. The first mistake throws and ends the reading.
 */
#include "script.h"

#include "kernel/strings.h"
#include "lexer.h"
#include "symbols.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace rc {

namespace {

// Expects the word in capitals already, as the table is compared exactly.
bool IsLoadOption(const std::string& word)
{
    static const char* const kOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                           "DISCARDABLE", "PURE",       "IMPURE"};
    return std::find(std::begin(kOptions), std::end(kOptions), word) != std::end(kOptions);
}

// Statements of full resource scripts that this compiler does not take.
bool IsUnsupportedKind(const std::string& word)
{
    static const char* const kKinds[] = {"CURSOR", "BITMAP",      "MENU", "MENUEX",   "ACCELERATORS",
                                         "RCDATA", "VERSIONINFO", "FONT", "DIALOGEX", "MESSAGETABLE"};
    return std::find(std::begin(kKinds), std::end(kKinds), word) != std::end(kKinds);
}

// What the directives of a script and its headers have said so far.
struct Preprocessor {
    std::vector<std::string> includeDirs;
    // Values are kept as finished numbers, not as text to substitute. After #define A 1|2, -A is
    // -3, where pasted text would give -1|2, which is -1.
    std::map<std::string, long long> defines;
    std::set<std::string> included;  // headers already read, by their full path
};

// Reads the whole header in binary, so its bytes come through unchanged. The place given is that
// of the #include line, since an unreadable header has no line of its own to report.
std::string ReadHeader(const std::filesystem::path& path, const SourcePlace& where)
{
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An unopened stream yields an empty text above, so this check is what tells a missing file
    // from an empty one.
    if (!in.is_open() || in.bad())
        throw SourceError(where, "cannot read '" + path.string() + "'");
    return text;
}

// Looks one token ahead and decides by it. Use an object for just one of run(), runHeader() and
// runExpression(), since the position does not go back and run() moves the result out.
class Parser {
public:
    // The tokens must end with an End token, which peek() and take() rely on to stay within the
    // list. The preprocessor is held by reference and must outlive the parser.
    Parser(const std::string& file, std::vector<Token> tokens, Preprocessor& preprocessor)
        : file_(file), tokens_(std::move(tokens)), pre_(preprocessor)
    {
    }

    ResourceScript run()
    {
        while (peek().kind != TokenKind::End)
            statement();
        return std::move(script_);
    }

    // A header holds directives alone, as a resource-ids header does.
    void runHeader()
    {
        while (peek().kind != TokenKind::End) {
            if (peek().kind != TokenKind::Directive)
                fail("a header may hold only #define, #include and #pragma once lines, found " + Describe(peek()));
            directive();
        }
    }

    // The whole token list is one expression: the value of a #define.
    long long runExpression()
    {
        long long value = expression();
        if (peek().kind != TokenKind::End)
            fail("unexpected " + Describe(peek()) + " after the value");
        return value;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Stays on the last token instead of stepping past it, so peek() is valid even after the End
    // token was taken.
    const Token& take() { return tokens_[pos_ == tokens_.size() - 1 ? pos_ : pos_++]; }
    SourcePlace here() const { return {file_, peek().line}; }

    [[noreturn]] void fail(const std::string& message) const { throw SourceError(here(), message); }

    static std::string Describe(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::Text: return "text \"" + token.text + "\"";
        case TokenKind::End: return "the end of the file";
        default: return "'" + token.text + "'";
        }
    }

    // Keywords match in either case; word itself must be given in capitals.
    bool isKeyword(const char* word) const { return peek().kind == TokenKind::Name && kernel::UpperText(peek().text) == word; }
    bool isPunct(char c) const { return peek().kind == TokenKind::Punct && peek().text[0] == c; }

    void expectPunct(char c, const char* what)
    {
        if (!isPunct(c))
            fail(std::string("expected '") + c + "' " + what + ", found " + Describe(peek()));
        take();
    }

    std::string expectText(const char* what)
    {
        if (peek().kind != TokenKind::Text)
            fail(std::string("expected ") + what + " in double quotes, found " + Describe(peek()));
        return take().text;
    }

    // Accepts BEGIN or '{' alike; atEnd() does the same for END and '}'.
    void expectBegin(const char* what)
    {
        if (isKeyword("BEGIN") || isPunct('{')) {
            take();
            return;
        }
        fail(std::string("expected BEGIN ") + what + ", found " + Describe(peek()));
    }

    // Takes the closing token when it is there, so a caller's loop needs no step after it. Running
    // out of tokens is reported here as a missing END instead of as a bad entry.
    bool atEnd()
    {
        if (isKeyword("END") || isPunct('}')) {
            take();
            return true;
        }
        if (peek().kind == TokenKind::End)
            fail("END is missing");
        return false;
    }

    // expression := unary ('|' unary)*
    long long expression()
    {
        long long value = unary();
        while (isPunct('|')) {
            take();
            value |= unary();
        }
        return value;
    }

    // A minus binds tighter than '|': -2|1 is (-2)|1, which is -1, while -(2|1) is -3.
    long long unary()
    {
        if (isPunct('-')) {
            take();
            return -unary();
        }
        if (isPunct('(')) {
            take();
            long long value = expression();
            expectPunct(')', "to close the expression");
            return value;
        }
        if (peek().kind == TokenKind::Number)
            return take().number;
        if (peek().kind == TokenKind::Name) {
            // Names from #define are looked up before the built-in ones, so a script's own value
            // wins. Both lookups are exact about case.
            if (auto defined = pre_.defines.find(peek().text); defined != pre_.defines.end()) {
                take();
                return defined->second;
            }
            std::optional<long long> value = SymbolValue(peek().text);
            if (!value)
                fail("unknown name '" + peek().text + "'");
            take();
            return *value;
        }
        fail("expected a number or a name, found " + Describe(peek()));
    }

    long long ranged(long long low, long long high, const char* what)
    {
        // Noted before the expression is read, because afterwards the next token may already be on
        // a later line.
        SourcePlace where = here();
        long long value = expression();
        if (value < low || value > high)
            throw SourceError(where, std::string(what) + " " + std::to_string(value) + " is out of range");
        return value;
    }
    std::int16_t coordinate(const char* what) { return static_cast<std::int16_t>(ranged(-32768, 32767, what)); }
    // Takes both signed and unsigned spellings of 16 bits: -1 and 65535 both become 0xFFFF.
    // dword() does the same for 32 bits.
    std::uint16_t word(const char* what) { return static_cast<std::uint16_t>(ranged(-32768, 65535, what)); }
    std::uint32_t dword(const char* what)
    {
        return static_cast<std::uint32_t>(ranged(-2147483648LL, 0xFFFFFFFFLL, what));
    }

    // Load options are accepted for the sake of existing scripts' syntax and dropped; nothing of
    // them reaches the result.
    void loadOptions()
    {
        while (peek().kind == TokenKind::Name && IsLoadOption(kernel::UpperText(peek().text)))
            take();
    }

    // Apart from directives and STRINGTABLE, a statement is a name, a type and its content. The
    // type word is tested for DIALOG, ICON and the unsupported kinds before resourceId() sees it,
    // so a #define cannot give those words another meaning here.
    void statement()
    {
        const Token& first = peek();
        if (first.kind == TokenKind::Directive)
            return directive();
        if (isKeyword("STRINGTABLE"))
            return stringTable();
        SourcePlace where = here();
        ResourceId name = resourceId("a resource name");
        if (peek().kind != TokenKind::Name && peek().kind != TokenKind::Number)
            fail("expected a resource type after the name, found " + Describe(peek()));
        if (peek().kind == TokenKind::Name) {
            std::string kind = kernel::UpperText(peek().text);
            if (kind == "DIALOG")
                return dialog(std::move(name), where);
            if (kind == "ICON") {
                take();
                // The type stays empty for an icon, as the icon flag already says what it is.
                return file(true, ResourceId{}, std::move(name), where);
            }
            if (IsUnsupportedKind(kind))
                fail(kind + " resources are not supported");
        }
        ResourceId type = resourceId("a resource type");
        file(false, std::move(type), std::move(name), where);
    }

    // #include of the system's header (whose names are built in) or of a
    // header of the project's, #define of a name for a value, and #pragma once.
    void directive()
    {
        // The views below look into this token's text, so it has to live until the directive is
        // done.
        const Token token = take();
        std::string_view rest = token.text;
        rest.remove_prefix(1);  // '#'
        // Word() also cuts the keyword off rest, leaving the argument. Directive names are
        // compared exactly, so #Include is refused.
        std::string keyword = Word(rest);
        if (keyword == "include")
            return include(token, Trim(rest));
        if (keyword == "define")
            return define(token, rest);
        if (keyword == "pragma" && Word(rest) == "once" && Trim(rest).empty())
            return;  // every header is read once anyway
        fail(token, "unsupported directive '" + token.text + "' (#include, #define and #pragma once are known)");
    }

    void include(const Token& token, std::string_view argument)
    {
        if (argument == "<windows.h>" || argument == "\"windows.h\"")
            return;
        if (argument.size() < 3 || argument.front() != '"' || argument.back() != '"')
            fail(token, "#include needs a file name in double quotes, or <windows.h>");
        std::string name(argument.substr(1, argument.size() - 2));
        namespace fs = std::filesystem;
        // file_ is the file being read, so a header's own #include starts from that header's
        // directory, not from the script's. The include directories follow in the order given.
        std::vector<fs::path> places{fs::path(file_).parent_path() / name};
        for (const std::string& dir : pre_.includeDirs)
            places.push_back(fs::path(dir) / name);
        for (const fs::path& place : places) {
            std::error_code error;
            // With an error code, a path that does not exist gives false instead of throwing, and
            // the search goes on.
            if (!fs::is_regular_file(place, error))
                continue;
            // The resolved path makes "ids.h" and "sub/../ids.h" count as one header. It is
            // entered before the header is read, so headers that include each other end here
            // instead of recursing without end.
            std::string full = fs::weakly_canonical(place, error).string();
            if (!pre_.included.insert(full).second)
                return;
            std::string header = place.string();
            // The nested parser writes to the same pre_, so its defines are known as soon as this
            // returns.
            Parser(header, Tokenize(header, ReadHeader(place, {file_, token.line})), pre_).runHeader();
            return;
        }
        fail(token, "cannot find the header '" + name + "'");
    }

    void define(const Token& token, std::string_view rest)
    {
        std::string name = Word(rest);
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
            fail(token, "#define needs a name");
        // The value is tokenized apart from the file, so its tokens get the directive's line below
        // for messages to point to the right place.
        std::vector<Token> value = Tokenize(file_, rest);
        for (Token& part : value)
            part.line = token.line;
        // A single token is the End token, so nothing was written after the name.
        if (value.size() == 1)
            fail(token, "#define " + name + " needs a value");
        long long number = Parser(file_, std::move(value), pre_).runExpression();
        // emplace leaves an existing entry alone. Repeating a name with an equal value is allowed,
        // so A as 3 and again as 1|2 passes.
        auto [known, added] = pre_.defines.emplace(name, number);
        if (!added && known->second != number)
            fail(token, "'" + name + "' is defined again with another value");
    }

    [[noreturn]] void fail(const Token& token, const std::string& message) const
    {
        throw SourceError({file_, token.line}, message);
    }

    static std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        return text;
    }

    // Takes the next word (letters, digits and '_') off the front of text.
    static std::string Word(std::string_view& text)
    {
        text = Trim(text);
        std::size_t end = 0;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        std::string word(text.substr(0, end));
        text.remove_prefix(end);
        return word;
    }

    // A number, a name that a #define gave a number, or a name of its own.
    ResourceId resourceId(const char* what)
    {
        SourcePlace where = here();
        std::optional<long long> number;
        if (peek().kind == TokenKind::Number) {
            number = take().number;
        } else if (peek().kind == TokenKind::Name) {
            auto defined = pre_.defines.find(peek().text);
            if (defined == pre_.defines.end())
                return ResourceId{std::nullopt, kernel::UpperText(take().text)};
            take();
            number = defined->second;
        } else {
            fail(std::string("expected ") + what + ", found " + Describe(peek()));
        }
        // Checked for a literal and a defined number alike, so a #define of 0 or -1 cannot serve
        // as a resource number.
        if (*number < 1 || *number > 65535)
            throw SourceError(where, "resource number " + std::to_string(*number) + " is out of range");
        return ResourceId{static_cast<std::uint16_t>(*number), {}};
    }

    void stringTable()
    {
        take();
        loadOptions();
        expectBegin("to open the string table");
        while (!atEnd()) {
            StringEntry entry;
            entry.where = here();
            entry.id = word("string id");
            // The comma between id and text is optional.
            if (isPunct(','))
                take();
            entry.text = expectText("the string");
            // Counts bytes, not characters; 255 is the most that a one-byte length can hold.
            if (entry.text.size() > 255)
                throw SourceError(entry.where, "string " + std::to_string(entry.id) + " is longer than 255 bytes");
            // All string tables of the script share this list, so an id repeated in a second table
            // is caught as well. Ids are compared after narrowing, so -1 and 65535 clash.
            for (const StringEntry& other : script_.strings) {
                if (other.id == entry.id)
                    throw SourceError(entry.where, "string " + std::to_string(entry.id) + " is defined twice");
            }
            script_.strings.push_back(std::move(entry));
        }
    }

    void file(bool icon, ResourceId type, ResourceId name, const SourcePlace& where)
    {
        loadOptions();
        // The members of a braced list are evaluated in order, and expectText() is the one that
        // takes a token, after the load options are gone.
        FileStatement resource{icon, std::move(type), std::move(name), expectText("a file name"), where};
        script_.files.push_back(std::move(resource));
    }

    // Reads position and size, then the options, then the controls. The name was already taken by
    // statement(), whose place is kept for messages about the dialog as a whole.
    void dialog(ResourceId name, const SourcePlace& where)
    {
        take();  // DIALOG
        loadOptions();
        DialogStatement parsed;
        parsed.name = std::move(name);
        parsed.where = where;
        parsed.x = coordinate("dialog x");
        expectPunct(',', "after the dialog's x");
        parsed.y = coordinate("dialog y");
        expectPunct(',', "after the dialog's y");
        parsed.cx = coordinate("dialog width");
        expectPunct(',', "after the dialog's width");
        parsed.cy = coordinate("dialog height");
        dialogOptions(parsed);
        expectBegin("to open the dialog's controls");
        while (!atEnd())
            parsed.controls.push_back(control());
        // The count fits in one byte up to 255. It is checked once the block is closed and
        // reported at the dialog's first line.
        if (parsed.controls.size() > 255)
            throw SourceError(where, "a dialog holds at most 255 controls");
        script_.dialogs.push_back(std::move(parsed));
    }

    // Options may come in any order, each at most once, and the first other token ends them. Style
    // and caption need flags because 0 and "" are valid values; the font is optional and is its
    // own mark.
    void dialogOptions(DialogStatement& dialog)
    {
        bool styled = false;
        bool captioned = false;
        for (;;) {
            if (isKeyword("STYLE")) {
                if (styled)
                    fail("STYLE is given twice");
                take();
                dialog.style = dword("style");
                styled = true;
            } else if (isKeyword("CAPTION")) {
                if (captioned)
                    fail("CAPTION is given twice");
                take();
                dialog.caption = expectText("the caption");
                captioned = true;
            } else if (isKeyword("FONT")) {
                if (dialog.font)
                    fail("FONT is given twice");
                take();
                FontStatement font;
                font.pointSize = static_cast<std::uint16_t>(ranged(1, 32767, "point size"));
                expectPunct(',', "after the point size");
                font.face = expectText("the font's face name");
                dialog.font = std::move(font);
            } else if (isKeyword("MENU") || isKeyword("CLASS")) {
                fail(kernel::UpperText(peek().text) + " is not supported in a dialog");
            } else {
                return;
            }
        }
    }

    // Reads, for example, CONTROL "OK", 1, "BUTTON", WS_CHILD | WS_TABSTOP, 10, 10, 40, 14. The
    // order of the calls is the order of the fields in the script, and each comma is required.
    ControlStatement control()
    {
        if (!isKeyword("CONTROL"))
            fail("expected CONTROL, found " + Describe(peek()) + " (only CONTROL statements are supported)");
        ControlStatement parsed;
        parsed.where = here();
        take();
        parsed.text = expectText("the control's text");
        expectPunct(',', "after the control's text");
        parsed.id = word("control id");
        expectPunct(',', "after the control id");
        parsed.className = expectText("the control's class");
        if (parsed.className.empty())
            throw SourceError(parsed.where, "the control's class is empty");
        expectPunct(',', "after the control's class");
        parsed.style = dword("style");
        expectPunct(',', "after the control's style");
        parsed.x = coordinate("control x");
        expectPunct(',', "after the control's x");
        parsed.y = coordinate("control y");
        expectPunct(',', "after the control's y");
        parsed.cx = coordinate("control width");
        expectPunct(',', "after the control's width");
        parsed.cy = coordinate("control height");
        return parsed;
    }

    std::string file_;
    std::vector<Token> tokens_;
    Preprocessor& pre_;
    std::size_t pos_ = 0;
    ResourceScript script_;
};

}  // namespace

// The preprocessor state lives for this one call, so defines and the list of headers read do not
// carry over from one script to the next.
ResourceScript ParseScript(const std::string& file, const std::string& source,
                           const std::vector<std::string>& includeDirs)
{
    Preprocessor preprocessor{includeDirs, {}, {}};
    return Parser(file, Tokenize(file, source), preprocessor).run();
}

}  // namespace rc
