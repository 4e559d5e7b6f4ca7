// The WAVE parser (sndPlaySound's sounds): any image. A sound it accepts
// lies inside the image, in whole sample frames of a sensible format.
#include "check.h"

#include "mmsystem/wave.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<mmsystem::PcmSound> sound = mmsystem::ParseWave({data, size});
    if (!sound)
        return 0;
    fuzz::Expect(sound->data.empty() || (sound->data.data() >= data && sound->data.data() + sound->data.size() <= data + size),
                 "the samples lie inside the image");
    fuzz::Expect(sound->blockAlign > 0 && sound->data.size() % sound->blockAlign == 0, "whole sample frames");
    // Every sample is read, as the sound device reads them.
    unsigned sum = 0;
    for (std::uint8_t sample : sound->data)
        sum += sample;
    static_cast<void>(sum + sound->durationMs());
    return 0;
}
