// The profile services on a real file: the file is written as the input gives
// it, one edit is made through WritePrivateProfileString (see profile_edit.h),
// and GetPrivateProfileString reads every section and key back. An edit that
// the services take must succeed, the written value must read back, and no
// other key may change; buffers too small for a value or a key list get as
// much as fits, ended by zeros.
#include "profile_edit.h"
#include "scratch_file.h"

#include "kernel/relay.h"
#include "win31.h"

#include <cstdlib>
#include <cstring>

namespace {

// No key list is "=" and no value holds a line break, so these defaults show
// that the section or the key is missing.
constexpr char kNoSection[] = "=";
constexpr char kNoKey[] = "\n";

struct Reader {
    const char* path;
    std::vector<char> buffer;

    std::string_view get(const std::string& section, const char* key, const char* fallback, int size)
    {
        std::fill(buffer.begin(), buffer.end(), '\x7F');
        int copied = GetPrivateProfileString(section.c_str(), key, fallback, buffer.data(), size, path);
        if (copied < 0 || copied >= size)
            Fail("a count that does not fit the buffer", section, key);
        return {buffer.data(), static_cast<std::size_t>(copied)};
    }

    [[noreturn]] static void Fail(const char* what, const std::string& section, const char* key)
    {
        std::fprintf(stderr, "GetPrivateProfileString(\"%s\", \"%s\") gave %s\n", section.c_str(), key ? key : "NULL",
                     what);
        std::abort();
    }

    // The whole key list or value, and a check of the same cut short by one.
    std::optional<std::string> whole(const std::string& section, const char* key)
    {
        const char* fallback = key ? kNoKey : kNoSection;
        std::string text(get(section, key, fallback, static_cast<int>(buffer.size())));
        if (text == fallback)
            return std::nullopt;
        // A key list ends in two zeros, the last not counted; a value in one.
        if (buffer[text.size()] != '\0' || (!key && !text.empty() && buffer[text.size() - 1] != '\0'))
            Fail("an unended text", section, key);
        if (!text.empty()) {
            int size = static_cast<int>(text.size());
            std::string_view cut = get(section, key, fallback, size);
            std::size_t kept = key ? text.size() - 1 : std::max<std::size_t>(text.size(), 2) - 2;
            if (cut != std::string_view(text).substr(0, kept) || buffer[kept] != '\0' ||
                (!key && size >= 2 && buffer[kept + 1] != '\0'))
                Fail("a wrongly cut text", section, key);
        }
        return text;
    }

    fuzz::Contents contents(const std::vector<std::string>& sections)
    {
        return fuzz::ReadContents(sections, [&](const std::string& section) {
            std::optional<std::vector<std::pair<std::string, std::string>>> keys;
            std::optional<std::string> list = whole(section, nullptr);
            if (!list)
                return keys;
            keys.emplace();
            for (std::size_t at = 0; at < list->size(); at = list->find('\0', at) + 1) {
                std::string name = list->c_str() + at;
                std::optional<std::string> value = whole(section, name.c_str());
                if (!value)
                    Fail("a listed key as missing", section, name.c_str());
                keys->emplace_back(name, *value);
            }
            return keys;
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("control.ini");
    std::optional<fuzz::ProfileEdit> edit = fuzz::ReadEdit(data, size);
    if (!edit)
        return 0;
    file.write(reinterpret_cast<const std::uint8_t*>(edit->file.data()), edit->file.size());
    // Room for any key list or value of the file before or after the edit.
    std::size_t room = edit->file.size() + edit->section.size() + edit->key.size() + edit->value.size() + 64;
    Reader reader{file.path().c_str(), std::vector<char>(room)};

    // An edit adds no header but that of its own section.
    std::vector<std::string> sections = fuzz::SectionNames(edit->file);
    sections.push_back(edit->section);
    fuzz::Contents before = reader.contents(sections);

    const char* key = edit->kind == fuzz::EditKind::RemoveSection ? nullptr : edit->key.c_str();
    const char* value = edit->kind == fuzz::EditKind::WriteValue ? edit->value.c_str() : nullptr;
    BOOL written = WritePrivateProfileString(edit->section.c_str(), key, value, reader.path);
    GetPrivateProfileInt(edit->section.c_str(), edit->key.c_str(), -1, reader.path);

    if (fuzz::Accepted(*edit)) {
        if (!written) {
            std::fprintf(stderr, "WritePrivateProfileString refused an edit it should take\n");
            std::abort();
        }
        fuzz::CheckSame(fuzz::Edited(before, *edit), reader.contents(sections), *edit);
    } else if (written) {
        std::fprintf(stderr, "WritePrivateProfileString took an edit that cannot read back\n");
        std::abort();
    }
    kernel::relay::ForgetSecrets();
    return 0;
}
