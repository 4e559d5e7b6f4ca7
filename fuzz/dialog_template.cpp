// The dialog-template reader (DialogBox): any bytes.
#include "kernel/dialog_template.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kernel::ParseDialogTemplate({data, size});
    return 0;
}
