// The binary forms of Windows 3.1 resources, as the module carries them.
#pragma once

#include "script.h"

#include <cstdint>
#include <map>
#include <vector>

namespace rc {

using Bytes = std::vector<std::uint8_t>;

// RT_STRING: strings 16 * (block - 1) to 16 * block - 1, each a length byte and
// its characters. Keyed by block number.
std::map<std::uint16_t, Bytes> EncodeStringBlocks(const std::vector<StringEntry>& strings);

// RT_DIALOG in the 16-bit template form, with its font when FONT was given.
Bytes EncodeDialog(const DialogStatement& dialog);

// An .ico file split into its images (RT_ICON, numbered from firstImageId)
// and the directory that names them (RT_GROUP_ICON).
struct IconResources {
    std::vector<Bytes> images;
    Bytes group;
};
IconResources EncodeIcon(const Bytes& icoFile, std::uint16_t firstImageId, const SourcePlace& where);

}  // namespace rc
