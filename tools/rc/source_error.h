// Where a statement stands in its file, and a mistake reported there.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourcePlace {
    std::string file;
    int line = 0;  // 0: the file as a whole
};

// "file:line: message", so that an editor can jump to the mistake.
class SourceError : public std::runtime_error {
public:
    SourceError(const SourcePlace& where, const std::string& message);
};

}  // namespace rc
