// Files that the program reads as input (the input script, the desktop
// picture): opened without waiting, so that a FIFO cannot hang the start, and
// taken only when they are regular files of bounded size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace display {

using InputFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file open for reading, or null with a one-line error that names the
// file and calls it what (for example "the input script").
InputFile OpenInputFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& error);

// The whole file as text, under the same rules.
bool ReadInputFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& text,
                   std::string& error);

}  // namespace display
