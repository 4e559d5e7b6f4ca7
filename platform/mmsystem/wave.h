// Reading a RIFF WAVE image: its format and its samples, for uncompressed PCM.
#pragma once

#include "audio.h"

#include <optional>
#include <span>

namespace mmsystem {

// The sound in the image, whose data points into the image. Nothing when the
// image is not uncompressed PCM, or is truncated or malformed; the image is
// never read past its end.
std::optional<PcmSound> ParseWave(std::span<const std::uint8_t> image);

}  // namespace mmsystem
