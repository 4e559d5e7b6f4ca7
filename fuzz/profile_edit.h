// One edit of a profile (INI) file, as the profile targets read it from their
// input, and what every section and key must read as after it.
//
// Input: a letter, then the section, the key and the value, each ended by a
// zero byte, then the file. 'k' removes the key, 's' removes the section,
// any other letter writes the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

enum class EditKind { WriteValue, RemoveKey, RemoveSection };

struct ProfileEdit {
    EditKind kind = EditKind::WriteValue;
    std::string section;
    std::string key;
    std::string value;
    std::string_view file;
};

// Nothing when the input holds fewer than three zero bytes.
std::optional<ProfileEdit> ReadEdit(const std::uint8_t* data, std::size_t size);

// Whether WritePrivateProfileString takes the edit: names and value that read
// back as written.
bool Accepted(const ProfileEdit& edit);

// What a file says: its sections in any order, each with its keys and values
// in the order of the keys' first lines.
struct SectionKeys {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};
using Contents = std::vector<SectionKeys>;

// The keys and values of a section, or nothing when the file has no such section.
using SectionLookup = std::function<std::optional<std::vector<std::pair<std::string, std::string>>>(const std::string&)>;

// The names of the file's section headers, each once.
std::vector<std::string> SectionNames(std::string_view file);

// The contents as lookup gives them for each section named.
Contents ReadContents(const std::vector<std::string>& sections, const SectionLookup& lookup);

// The contents after an accepted edit: the value written, the key or the
// section gone, and nothing else changed.
Contents Edited(Contents contents, const ProfileEdit& edit);

// Aborts, showing the edit and both sides, when the contents differ.
void CheckSame(const Contents& expected, const Contents& actual, const ProfileEdit& edit);

}  // namespace fuzz
