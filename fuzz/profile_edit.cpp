/*
 * Turns fuzzer bytes into one profile edit, predicts on an in-memory copy what the file must then
 * say, and compares that with what was read back. A target parses with ReadEdit, reads the
 * contents before the edit through ReadContents, hands them to Edited, and gives the prediction
 * and a second reading to CheckSame, which aborts on a difference. Lookups of sections and keys
 * ignore case, while the final comparison of keys and values is exact.
 */
#include "profile_edit.h"

#include "kernel/ini_document.h"
#include "kernel/ini_line.h"
#include "kernel/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

using kernel::EqualNoCase;
using kernel::ini::Trim;

// Section names compare as the profile services compare them.
template <class C>
auto FindSection(C& contents, std::string_view name) -> decltype(&contents.front())
{
    for (auto& section : contents)
        if (EqualNoCase(section.name, Trim(name)))
            return &section;
    // A pointer found above leads into the vector itself, so it goes stale once the vector grows
    // or loses sections.
    return nullptr;
}

// Backslash is escaped too, so that a printed \x0A can come only from a line break byte.
std::string Printable(std::string_view text)
{
    std::string out;
    // Unsigned, since a negative char would widen to int and print 0xE9 as FFFFFFE9.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out;
}

void Print(const char* title, const Contents& contents)
{
    std::fprintf(stderr, "%s:\n", title);
    for (const SectionKeys& section : contents) {
        std::fprintf(stderr, "  [%s]\n", Printable(section.name).c_str());
        for (const auto& [key, value] : section.keys)
            std::fprintf(stderr, "    %s=%s\n", Printable(key).c_str(), Printable(value).c_str());
    }
}

// Sections may come in any order, but keys must agree in order, spelling and value. Equal counts
// plus a match for each expected section suffice because ReadContents and Edited keep section
// names distinct.
bool Same(const Contents& expected, const Contents& actual)
{
    if (expected.size() != actual.size())
        return false;
    for (const SectionKeys& section : expected) {
        const SectionKeys* match = FindSection(actual, section.name);
        if (!match || match->keys != section.keys)
            return false;
    }
    return true;
}

}  // namespace

// The file field is a view into data, so data must outlive the edit; the three names and texts are
// copies. The bytes wS\0K\0V\0[S] give a write of K=V in section S to the file [S].
std::optional<ProfileEdit> ReadEdit(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty())
        return std::nullopt;
    ProfileEdit edit;
    edit.kind = input[0] == 'k' ? EditKind::RemoveKey : input[0] == 's' ? EditKind::RemoveSection : EditKind::WriteValue;
    input.remove_prefix(1);
    for (std::string* field : {&edit.section, &edit.key, &edit.value}) {
        std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos)
            return std::nullopt;
        *field = input.substr(0, zero);
        // Skips the zero as well, so no field holds one and c_str() later passes each field whole.
        input.remove_prefix(zero + 1);
    }
    edit.file = input;
    return edit;
}

// Checks just the parts that the edit's kind uses: a removal ignores the value, and a section
// removal the key too.
bool Accepted(const ProfileEdit& edit)
{
    using namespace kernel::ini;
    switch (edit.kind) {
    case EditKind::WriteValue:
        return IsWritableSection(edit.section) && IsWritableKey(edit.key) && IsWritableValue(edit.value);
    case EditKind::RemoveKey: return IsWritableSection(edit.section) && IsWritableKey(edit.key);
    case EditKind::RemoveSection: return IsWritableSection(edit.section);
    }
    return false;
}

std::vector<std::string> SectionNames(std::string_view file)
{
    std::vector<std::string> names;
    kernel::ini::LineReader reader(file, 0);
    kernel::ini::Line line;
    while (reader.next(line)) {
        if (line.meaning.kind != kernel::ini::LineKind::Section)
            continue;
        // The first spelling stays: [Main] followed by [MAIN] gives Main alone.
        auto same = [&](const std::string& name) { return EqualNoCase(name, line.meaning.name); };
        if (std::none_of(names.begin(), names.end(), same))
            names.emplace_back(line.meaning.name);
    }
    return names;
}

Contents ReadContents(const std::vector<std::string>& sections, const SectionLookup& lookup)
{
    Contents contents;
    for (const std::string& name : sections) {
        // The caller may append the edit's section to names that already hold it; a second entry
        // would upset the count in Same.
        if (FindSection(contents, name))
            continue;
        // A section without keys is kept with an empty list, unlike a missing one, which is left
        // out.
        if (auto keys = lookup(name))
            contents.push_back({std::string(Trim(name)), std::move(*keys)});
    }
    return contents;
}

Contents Edited(Contents contents, const ProfileEdit& edit)
{
    SectionKeys* section = FindSection(contents, edit.section);
    std::string_view key = Trim(edit.key);
    auto named = [&](const std::pair<std::string, std::string>& entry) { return EqualNoCase(entry.first, key); };
    switch (edit.kind) {
    case EditKind::WriteValue:
        if (!section) {
            contents.push_back({std::string(Trim(edit.section)), {}});
            section = &contents.back();
        }
        // An existing key keeps its place and spelling: writing color=2 over Color=1 gives
        // Color=2. A new key goes last.
        if (auto found = std::find_if(section->keys.begin(), section->keys.end(), named); found != section->keys.end())
            found->second = edit.value;
        else
            section->keys.emplace_back(key, edit.value);
        break;
    case EditKind::RemoveKey:
        // Removing a key from a missing section creates nothing, and a section that loses its last
        // key remains.
        if (section)
            std::erase_if(section->keys, named);
        break;
    case EditKind::RemoveSection:
        std::erase_if(contents, [&](const SectionKeys& entry) { return EqualNoCase(entry.name, Trim(edit.section)); });
        break;
    }
    return contents;
}

void CheckSame(const Contents& expected, const Contents& actual, const ProfileEdit& edit)
{
    if (Same(expected, actual))
        return;
    // In the order of EditKind, whose value is the index.
    static const char* const kKinds[] = {"write", "remove key", "remove section"};
    std::fprintf(stderr, "The edit (%s [%s] %s=%s) changed the file wrongly.\n", kKinds[static_cast<int>(edit.kind)],
                 Printable(edit.section).c_str(), Printable(edit.key).c_str(), Printable(edit.value).c_str());
    Print("Expected", expected);
    Print("Read back", actual);
    std::abort();
}

}  // namespace fuzz
