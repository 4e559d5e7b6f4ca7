// Turns a parsed script into the module's resources, reading the files that
// icons and resources of the script's own types come from.
#pragma once

#include "encode.h"
#include "script.h"

#include <string>
#include <vector>

namespace rc {

struct CompiledResource {
    ResourceId type;
    ResourceId name;
    Bytes data;
    std::string origin;  // what the script called it, for the generated source's comments
};

// Files are looked for beside the script first, then in each include directory.
std::vector<CompiledResource> CompileScript(const ResourceScript& script, const std::string& scriptFile,
                                            const std::vector<std::string>& includeDirs);

}  // namespace rc
