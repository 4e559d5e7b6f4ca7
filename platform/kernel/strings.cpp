// The string services of KERNEL and USER: lstrlen, lstrcmpi, lstrcpy,
// AnsiUpper and wsprintf.

#include "strings.h"

#include "relay.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace kernel {

BYTE UpperChar(BYTE c)
{
    bool small = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    return small ? static_cast<BYTE>(c - 0x20) : c;
}

std::string UpperText(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(UpperChar(static_cast<BYTE>(c)));
    return upper;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        int difference = UpperChar(static_cast<BYTE>(a[i])) - UpperChar(static_cast<BYTE>(b[i]));
        if (difference != 0)
            return difference < 0 ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace kernel

namespace {

using kernel::relay::Call;

// A text as the trace shows it: quoted, or "***" when it holds a password.
std::string Shown(LPCSTR text)
{
    if (!text)
        return "NULL";
    return kernel::relay::IsSecret(text) ? std::string("\"***\"") : Call::Quote(text);
}

// wsprintf writes at most this many bytes, the terminating zero included.
constexpr int kFormatLimit = 1024;

class Output {
public:
    explicit Output(char* buffer) : buffer_(buffer) {}

    void put(char c)
    {
        if (length_ + 1 < kFormatLimit)
            buffer_[length_++] = c;
    }
    void put(std::string_view text)
    {
        for (char c : text)
            put(c);
    }
    void pad(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    // Zero-terminates and gives the length written.
    int finish()
    {
        buffer_[length_] = '\0';
        return length_;
    }

private:
    char* buffer_;
    int length_ = 0;
};

// One "%[-0][width][.precision][l]type" of a format.
struct Conversion {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    bool isLong = false;
    char type = '\0';
};

// Reads a decimal count; anything beyond the output limit cannot show, so it is held there.
int ReadCount(const char*& p)
{
    int count = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        count = std::min(count * 10 + (*p - '0'), kFormatLimit);
    return count;
}

// Reads a conversion that follows a '%' and returns where the format goes on.
const char* ParseConversion(const char* p, Conversion& c)
{
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    c.width = ReadCount(p);
    if (*p == '.') {
        ++p;
        c.precision = ReadCount(p);
    }
    if (*p == 'l') {
        c.isLong = true;
        ++p;
    }
    c.type = *p;
    return *p ? p + 1 : p;
}

std::string Digits(DWORD value, DWORD base, bool capitals, int precision)
{
    const char* set = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    do {
        digits.push_back(set[value % base]);
        value /= base;
    } while (value != 0);
    if (precision > static_cast<int>(digits.size()))
        digits.append(static_cast<std::size_t>(precision) - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Writes sign and body padded to the field's width.
void PutField(Output& out, const Conversion& c, std::string_view sign, std::string_view body)
{
    int fill = c.width - static_cast<int>(sign.size() + body.size());
    if (c.left) {
        out.put(sign);
        out.put(body);
        out.pad(' ', fill);
    } else if (c.zero) {
        out.put(sign);
        out.pad('0', fill);
        out.put(body);
    } else {
        out.pad(' ', fill);
        out.put(sign);
        out.put(body);
    }
}

// An argument that a format consumed, for the trace.
struct Consumed {
    long number = 0;
    LPCSTR text = nullptr;
    bool isText = false;
};

struct Formatted {
    std::vector<Consumed> consumed;
    bool secret = false;  // a password went into the output
};

// Without 'l' an integer is a 16-bit word, as a 16-bit caller pushes it; with
// 'l' it is 32 bits. Either way it arrives promoted to int.
// One case per conversion, kept in one function: the argument list is read
// here only, as a va_list handed by value to another function cannot be read on after it.
void Format(Output& out, const char* format, std::va_list args, Formatted& result)
{
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        Conversion c;
        p = ParseConversion(p + 1, c);
        switch (c.type) {
        case 'd':
        case 'i': {  // signed decimal
            int raw = va_arg(args, int);
            long value = c.isLong ? static_cast<long>(static_cast<std::int32_t>(raw))
                                  : static_cast<long>(static_cast<std::int16_t>(raw));
            result.consumed.push_back({value, nullptr, false});
            DWORD magnitude = value < 0 ? static_cast<DWORD>(-value) : static_cast<DWORD>(value);
            PutField(out, c, value < 0 ? "-" : "", Digits(magnitude, 10, false, c.precision));
            break;
        }
        case 'u':
        case 'x':
        case 'X': {  // unsigned decimal, hexadecimal in small letters or capitals
            int raw = va_arg(args, int);
            DWORD value = c.isLong ? static_cast<DWORD>(raw) : static_cast<WORD>(raw);
            result.consumed.push_back({static_cast<long>(value), nullptr, false});
            PutField(out, c, "", Digits(value, c.type == 'u' ? 10 : 16, c.type == 'X', c.precision));
            break;
        }
        case 'c': {  // one character
            char ch = static_cast<char>(va_arg(args, int));
            result.consumed.push_back({static_cast<BYTE>(ch), nullptr, false});
            PutField(out, c, "", std::string_view(&ch, 1));
            break;
        }
        case 's': {  // a text, cut to the precision; a null pointer shows as "(null)"
            LPCSTR text = va_arg(args, LPCSTR);
            result.consumed.push_back({0, text, true});
            if (text && kernel::relay::IsSecret(text))
                result.secret = true;
            if (!text)
                text = "(null)";
            std::size_t length = c.precision < 0 ? std::strlen(text)
                                                 : strnlen(text, static_cast<std::size_t>(c.precision));
            PutField(out, c, "", std::string_view(text, length));
            break;
        }
        case '\0':  // a '%' that ends the format writes nothing
            break;
        default:  // "%%" and any other character: the character itself
            out.put(c.type);
            break;
        }
    }
}

}  // namespace

int lstrlen(LPCSTR text)
{
    Call call("lstrlen");
    call.text(text);
    return call.ret(text ? static_cast<int>(std::strlen(text)) : 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    Call call("lstrcmpi");
    call.text(a).text(b);
    return call.ret(kernel::CompareNoCase(a ? a : "", b ? b : ""));
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source)
{
    Call call("lstrcpy");
    if (!destination || !source) {
        call.text(destination).text(source);
        call.retRaw("NULL");
        return nullptr;
    }
    std::size_t size = std::strlen(source) + 1;
    std::memmove(destination, source, size);
    kernel::relay::MarkSecret(destination, size, kernel::relay::IsSecret(source));
    call.text(destination).text(source);
    call.retRaw(Shown(destination));
    return destination;
}

LPSTR AnsiUpper(LPSTR text)
{
    Call call("AnsiUpper");
    if (IS_INTRESOURCE(text)) {
        // A single character travels in the low byte and comes back the same way.
        BYTE upper = kernel::UpperChar(static_cast<BYTE>(reinterpret_cast<std::uintptr_t>(text)));
        call.num(static_cast<long>(reinterpret_cast<std::uintptr_t>(text)));
        call.ret(upper);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(upper));
    }
    call.text(text);
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(kernel::UpperChar(static_cast<BYTE>(*p)));
    call.retRaw(Shown(text));
    return text;
}

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    Call call("wsprintf");
    Formatted formatted;
    int length = 0;
    if (buffer) {
        Output out(buffer);
        if (format) {
            std::va_list args;
            va_start(args, format);
            Format(out, format, args, formatted);
            va_end(args);
        }
        length = out.finish();
        kernel::relay::MarkSecret(buffer, static_cast<std::size_t>(length) + 1, formatted.secret);
    }
    call.text(buffer).text(format);
    for (const Consumed& argument : formatted.consumed) {
        if (argument.isText)
            call.text(argument.text);
        else
            call.num(argument.number);
    }
    return call.ret(length);
}
