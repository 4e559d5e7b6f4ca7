// A failed expectation in a fuzz target: says what, and aborts so that
// libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Expect(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "Expectation failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
