#include "script.h"

#include "lexer.h"
#include "symbols.h"
#include "text.h"

#include <algorithm>
#include <cctype>

namespace rc {

namespace {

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

class Parser {
public:
    Parser(const std::string& file, const std::string& source) : file_(file), tokens_(Tokenize(file, source)) {}

    ResourceScript run()
    {
        while (peek().kind != TokenKind::End)
            statement();
        return std::move(script_);
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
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

    bool isKeyword(const char* word) const { return peek().kind == TokenKind::Name && Upper(peek().text) == word; }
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

    void expectBegin(const char* what)
    {
        if (isKeyword("BEGIN") || isPunct('{')) {
            take();
            return;
        }
        fail(std::string("expected BEGIN ") + what + ", found " + Describe(peek()));
    }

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
        SourcePlace where = here();
        long long value = expression();
        if (value < low || value > high)
            throw SourceError(where, std::string(what) + " " + std::to_string(value) + " is out of range");
        return value;
    }
    std::int16_t coordinate(const char* what) { return static_cast<std::int16_t>(ranged(-32768, 32767, what)); }
    std::uint16_t word(const char* what) { return static_cast<std::uint16_t>(ranged(-32768, 65535, what)); }
    std::uint32_t dword(const char* what)
    {
        return static_cast<std::uint32_t>(ranged(-2147483648LL, 0xFFFFFFFFLL, what));
    }

    void loadOptions()
    {
        while (peek().kind == TokenKind::Name && IsLoadOption(Upper(peek().text)))
            take();
    }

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
            std::string kind = Upper(peek().text);
            if (kind == "DIALOG")
                return dialog(std::move(name), where);
            if (kind == "ICON") {
                take();
                return file(true, ResourceId{}, std::move(name), where);
            }
            if (IsUnsupportedKind(kind))
                fail(kind + " resources are not supported");
        }
        ResourceId type = resourceId("a resource type");
        file(false, std::move(type), std::move(name), where);
    }

    // The names are built in: the only header a script may include is the
    // system's own, whose values they stand for.
    void directive()
    {
        const Token& token = peek();
        std::string text = token.text;
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                   text.end());
        if (text != "#include<windows.h>" && text != "#include\"windows.h\"")
            fail("unsupported directive '" + token.text + "' (only #include <windows.h> is known)");
        take();
    }

    ResourceId resourceId(const char* what)
    {
        if (peek().kind == TokenKind::Number) {
            SourcePlace where = here();
            long long value = take().number;
            if (value < 1 || value > 65535)
                throw SourceError(where, "resource number " + std::to_string(value) + " is out of range");
            return ResourceId{static_cast<std::uint16_t>(value), {}};
        }
        if (peek().kind == TokenKind::Name)
            return ResourceId{std::nullopt, Upper(take().text)};
        fail(std::string("expected ") + what + ", found " + Describe(peek()));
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
            if (isPunct(','))
                take();
            entry.text = expectText("the string");
            if (entry.text.size() > 255)
                throw SourceError(entry.where, "string " + std::to_string(entry.id) + " is longer than 255 bytes");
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
        FileStatement resource{icon, std::move(type), std::move(name), expectText("a file name"), where};
        script_.files.push_back(std::move(resource));
    }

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
        if (parsed.controls.size() > 255)
            throw SourceError(where, "a dialog holds at most 255 controls");
        script_.dialogs.push_back(std::move(parsed));
    }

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
                fail(Upper(peek().text) + " is not supported in a dialog");
            } else {
                return;
            }
        }
    }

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

    const std::string& file_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    ResourceScript script_;
};

}  // namespace

ResourceScript ParseScript(const std::string& file, const std::string& source) { return Parser(file, source).run(); }

}  // namespace rc
