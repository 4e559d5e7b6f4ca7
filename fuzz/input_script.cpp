// The input-script reader (POCKMARK_INPUT): any text. A good script gives
// its events in time order; a bad one names the file and line.
#include "check.h"

#include "display/input_script.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    display::InputScript script = display::ParseInputScript(text, "input.txt");
    if (!script.ok()) {
        fuzz::Expect(script.error.starts_with("input.txt:"), "an error names the file");
        return 0;
    }
    for (std::size_t i = 1; i < script.events.size(); ++i)
        fuzz::Expect(script.events[i - 1].time <= script.events[i].time, "events in time order");
    return 0;
}
