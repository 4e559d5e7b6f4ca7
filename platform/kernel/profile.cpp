// The private-profile services: GetPrivateProfileInt, GetPrivateProfileString
// and WritePrivateProfileString, on INI files in the Windows directory.

#include "ini_document.h"
#include "profile_storage.h"
#include "relay.h"
#include "strings.h"
#include "windows_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using kernel::relay::Call;

// The key that holds the password; its values never reach the trace.
bool IsPasswordKey(LPCSTR key) { return key && kernel::EqualNoCase(kernel::ini::Trim(key), "Password"); }

// Says on standard error what went wrong with a file, in one line. The same
// problem with the same file is said once, until an access to it succeeds.
void Report(const std::string& path, const std::string& message)
{
    static std::map<std::string, std::string> said;
    if (message.empty()) {
        said.erase(path);
        return;
    }
    std::string& last = said[path];
    if (last == message)
        return;
    last = message;
    std::fprintf(stderr, "pockmark: %s\n", message.c_str());
}

// The file's text for lookups (up to the size cap); empty when it is missing or unreadable.
std::string ReadProfile(LPCSTR fileName)
{
    std::string contents;
    if (!fileName || !*fileName)
        return contents;
    std::string path = kernel::ProfilePath(fileName);
    // A writer killed at the wrong moment may have left a copy of the settings beside the file.
    kernel::profile::RemoveLeftovers(path);
    std::string problem;
    switch (kernel::profile::ReadFile(path, contents, problem)) {
    case kernel::profile::ReadResult::Read:
    case kernel::profile::ReadResult::Missing:
        Report(path, "");
        break;
    case kernel::profile::ReadResult::Cut: {
        const std::string cap(kernel::profile::kSizeCapText);
        Report(path, path + " is larger than " + cap + ": only its first " + cap + " are read, and it is not written");
        break;
    }
    case kernel::profile::ReadResult::Failed:
        Report(path, "cannot read " + path + ": " + problem +
                         "; its settings read as their defaults, password protection as off");
        break;
    }
    return contents;
}

// Leading decimal digits with an optional sign, accumulated in 16 bits as
// Windows does: "7abc" is 7, "abc" is 0, 70000 wraps to 4464.
UINT ParseInteger(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = static_cast<UINT>(value * 10 + (text[i] - '0'));
    return negative ? static_cast<UINT>(-value) : value;
}

// Copies at most size - 1 characters and a zero; gives the number copied.
int CopyText(std::string_view text, LPSTR buffer, int size)
{
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    text.copy(buffer, count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// Copies the names, each with its zero, and a final zero. A list that does
// not fit is cut so that it still ends in two zeros; the count leaves the
// final zero out.
int CopyList(const std::vector<std::string_view>& names, LPSTR buffer, int size)
{
    std::string list;
    for (std::string_view name : names) {
        list += name;
        list += '\0';
    }
    std::size_t room = static_cast<std::size_t>(size);
    if (list.size() < room) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), room - 2);
    buffer[room - 2] = '\0';
    buffer[room - 1] = '\0';
    return size - 2;
}

// Fills the buffer (size > 0) with the value, the key list or the default.
int Lookup(LPCSTR section, LPCSTR key, std::string_view fallback, LPSTR buffer, int size, LPCSTR fileName)
{
    std::string contents = ReadProfile(fileName);
    kernel::ini::Document document(contents);
    if (section && !key) {
        if (auto names = document.keyNames(section))
            return CopyList(*names, buffer, size);
    } else if (section) {
        if (std::optional<std::string_view> value = document.value(section, key))
            return CopyText(*value, buffer, size);
    }
    return CopyText(fallback, buffer, size);
}

bool Write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !fileName || !*fileName)
        return false;
    // A name or value that would not read back as written is refused rather
    // than allowed to break the file's lines.
    if (!kernel::ini::IsWritableSection(section) || (key && !kernel::ini::IsWritableKey(key)) ||
        (value && !kernel::ini::IsWritableValue(value)))
        return false;
    std::string path = kernel::ProfilePath(fileName);
    std::string problem;
    if (kernel::IsInWindowsDirectory(fileName) && !kernel::CreateWindowsDirectory(problem)) {
        Report(path, "cannot write " + path + ": " + problem);
        return false;
    }
    bool written = kernel::profile::UpdateFile(
        path,
        [&](std::string_view old) {
            kernel::ini::Document document(old);
            if (!key)
                return document.withoutSection(section);
            if (!value)
                return document.withoutKey(section, key);
            return document.withValue(section, key, value);
        },
        problem);
    Report(path, written ? std::string() : "cannot write " + path + ": " + problem);
    return written;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    Call call("GetPrivateProfileInt");
    call.text(section).text(key).num(defaultValue).text(fileName);
    UINT result = static_cast<UINT>(defaultValue);
    if (section && key) {
        std::string contents = ReadProfile(fileName);
        std::optional<std::string_view> value = kernel::ini::Document(contents).value(section, key);
        if (value && !value->empty())
            result = ParseInteger(*value);
    }
    if (IsPasswordKey(key)) {
        call.retRaw("\"***\"");
        return result;
    }
    return call.ret(result);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName)
{
    Call call("GetPrivateProfileString");
    bool secret = IsPasswordKey(key);
    // Taken before the buffer is filled: the default may lie in the buffer itself.
    std::string fallback = defaultValue ? defaultValue : "";
    int copied = 0;
    if (buffer && size > 0) {
        copied = Lookup(section, key, fallback, buffer, size, fileName);
        kernel::relay::MarkSecret(buffer, static_cast<std::size_t>(size), secret);
    }

    call.text(section).text(key);
    if (!defaultValue)
        call.text(nullptr);
    else if (secret || kernel::relay::IsSecret(defaultValue))
        call.secret();
    else
        call.raw(Call::Quote(fallback));
    if (!buffer)
        call.text(nullptr);
    else if (secret || kernel::relay::IsSecret(buffer))
        call.secret();
    else
        call.raw(Call::Quote(std::string_view(buffer, static_cast<std::size_t>(copied))));
    call.num(size).text(fileName);
    return call.ret(copied);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    Call call("WritePrivateProfileString");
    call.text(section).text(key);
    if (IsPasswordKey(key))
        call.secret();
    else
        call.text(value);
    call.text(fileName);
    return call.retStatus(Write(section, key, value, fileName) ? TRUE : FALSE);
}
