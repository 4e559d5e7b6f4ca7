// The Windows names a resource script may use in its expressions (styles,
// control ids), with the values the platform gives them.
#pragma once

#include <optional>
#include <string_view>

namespace rc {

std::optional<long long> SymbolValue(std::string_view name);

}  // namespace rc
