// What a resource script says, statement by statement, before any of it is
// turned into binary resources.
#pragma once

#include "source_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc {

// A resource's name or type: a number, or a text kept in capitals as the
// module's resource table holds it.
struct ResourceId {
    std::optional<std::uint16_t> number;
    std::string text;

    bool operator==(const ResourceId&) const = default;
};

struct StringEntry {
    std::uint16_t id = 0;
    std::string text;
    SourcePlace where;
};

struct ControlStatement {
    std::string text;
    std::uint16_t id = 0;
    std::string className;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    SourcePlace where;
};

struct FontStatement {
    std::uint16_t pointSize = 0;
    std::string face;
};

struct DialogStatement {
    ResourceId name;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::optional<FontStatement> font;
    std::vector<ControlStatement> controls;
    SourcePlace where;
};

// A resource whose content comes from a file: an icon, or a resource of a type
// the script names itself (such as WAVE).
struct FileStatement {
    bool icon = false;
    ResourceId type;  // for a resource of the script's own type
    ResourceId name;
    std::string fileName;
    SourcePlace where;
};

struct ResourceScript {
    std::vector<StringEntry> strings;
    std::vector<DialogStatement> dialogs;
    std::vector<FileStatement> files;
};

// Reads the script; a mistake throws a SourceError that names file and line.
// Its directives: #include <windows.h>, whose names are built in; #include
// "header", looked for beside the including file, then in each include
// directory, which may hold directives alone; #define NAME value; #pragma once.
ResourceScript ParseScript(const std::string& file, const std::string& source,
                           const std::vector<std::string>& includeDirs = {});

}  // namespace rc
