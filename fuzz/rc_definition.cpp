// The resource compiler's module-definition (.def) reader: any text. A
// mistake is reported as "file:line: message", never otherwise.
#include "check.h"

#include "rc/module_definition.h"
#include "rc/source_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        rc::ParseModuleDefinition("module.def", std::string(reinterpret_cast<const char*>(data), size));
    } catch (const rc::SourceError& error) {
        fuzz::Expect(std::string_view(error.what()).starts_with("module.def:"), "an error names the file");
    }
    return 0;
}
