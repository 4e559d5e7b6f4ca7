// The profile (INI) reader and writer, in memory: any file, and one edit of it
// (see profile_edit.h). An edit that WritePrivateProfileString would take must
// leave the written value reading back and every other key as it was; any
// other edit must merely not break anything.
#include "profile_edit.h"

#include "kernel/ini_document.h"

#include <cstdio>
#include <cstdlib>

using kernel::ini::Document;

namespace {

fuzz::Contents ContentsOf(const Document& document, const std::vector<std::string>& sections)
{
    return fuzz::ReadContents(sections, [&](const std::string& section) {
        std::optional<std::vector<std::pair<std::string, std::string>>> keys;
        if (auto names = document.keyNames(section)) {
            keys.emplace();
            for (std::string_view name : *names) {
                std::optional<std::string_view> value = document.value(section, name);
                if (!value) {
                    std::fprintf(stderr, "A listed key has no value\n");
                    std::abort();
                }
                keys->emplace_back(name, *value);
            }
        }
        return keys;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<fuzz::ProfileEdit> edit = fuzz::ReadEdit(data, size);
    if (!edit)
        return 0;
    Document before(edit->file);
    std::string after;
    switch (edit->kind) {
    case fuzz::EditKind::WriteValue: after = before.withValue(edit->section, edit->key, edit->value); break;
    case fuzz::EditKind::RemoveKey: after = before.withoutKey(edit->section, edit->key); break;
    case fuzz::EditKind::RemoveSection: after = before.withoutSection(edit->section); break;
    }

    // An edit adds no header but that of its own section.
    std::vector<std::string> sections = fuzz::SectionNames(edit->file);
    sections.push_back(edit->section);
    fuzz::Contents read = ContentsOf(Document(after), sections);
    if (fuzz::Accepted(*edit))
        fuzz::CheckSame(fuzz::Edited(ContentsOf(before, sections), *edit), read, *edit);
    return 0;
}
