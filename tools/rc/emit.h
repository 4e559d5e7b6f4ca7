// Writes the C++ sources that carry the compiled resources and the module
// definition into the program.
#pragma once

#include "compile.h"
#include "module_definition.h"

#include <string>
#include <vector>

namespace rc {

// PockmarkResources and PockmarkResourceCount: the resources' bytes and their table.
std::string ResourcesSource(const std::vector<CompiledResource>& resources, const std::string& scriptName);

// PockmarkModule: the module's identity and exports, pointing at the resource
// table of resourceCount entries. The count is written out, so that the
// module is complete before any code runs.
std::string ModuleSource(const ModuleDefinition& definition, std::size_t resourceCount,
                         const std::string& exportsHeader, const std::string& definitionName);

}  // namespace rc
