// What a module-definition (.def) file says about the module: its name,
// description, kind, heap and stack, and the procedures it exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct ExportEntry {
    std::string name;
    std::uint16_t ordinal = 0;
};

struct ModuleDefinition {
    std::string name;
    std::string description;
    std::string exeType;
    std::uint16_t expectedVersion = 0;  // 0x030A for Windows 3.10; 0 when not given
    std::uint16_t heapSize = 0;
    std::uint16_t stackSize = 0;
    std::vector<ExportEntry> exports;
};

// Reads the file's text; a mistake throws a SourceError that names file and line.
ModuleDefinition ParseModuleDefinition(const std::string& file, const std::string& source);

}  // namespace rc
