// Finding a face for a family as the desktop finds it: the best match that
// fontconfig gives, which knows the user's font folders and the system's,
// wherever the distribution keeps them.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace gdi {

// The file of the face that fontconfig matches best for the families, the
// first preferred, regular or bold. Empty when fontconfig knows no font at
// all, or cannot start.
std::filesystem::path MatchFontFile(std::span<const std::string_view> families, bool bold);

}  // namespace gdi
