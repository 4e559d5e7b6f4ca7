// The help-file reader (WinHelp): any text.
#include "user/help.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    user::ParseHelpFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
