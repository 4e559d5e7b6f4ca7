// The .ico file of one 32 x 32, 16-colour image: a directory entry, then the
// device-independent bitmap (header, palette, 4-bit colour, 1-bit mask).
#pragma once

#include "picture.h"

#include <cstdint>
#include <vector>

namespace icon {

// The image's bitmap is 744 bytes: header 40, palette 64, colour 512, mask 128.
constexpr std::size_t kImageBytes = 744;

std::vector<std::uint8_t> EncodeIcoFile(const Picture& picture);

}  // namespace icon
