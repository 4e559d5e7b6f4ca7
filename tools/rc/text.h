// Letter case, as resource scripts and module definitions ignore it.
#pragma once

#include <string>

namespace rc {

// a-z become A-Z; every other byte stays as it is.
std::string Upper(std::string text);

}  // namespace rc
