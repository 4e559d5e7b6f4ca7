// Reading a profile file, and replacing it so that a crash or a failure at
// any moment leaves either the old file or the new one, whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kernel::profile {

// Lookups read no more than this of a file; a larger file cannot be written.
constexpr std::size_t kSizeCap = 16u * 1024 * 1024;

enum class ReadResult {
    Read,      // the whole file
    Missing,   // there is no such file
    Cut,       // the file is larger than the cap: its first kSizeCap bytes
    Failed,    // it exists but cannot be read, or is not a regular file
};

ReadResult ReadFile(const std::string& path, std::string& contents);

// Under an exclusive lock on a lock file beside it (".NAME.lock"), reads the
// file, asks edit for the new contents and, when they differ, writes them to
// a temporary file in the same folder, flushes it, renames it over the file
// and flushes the folder. On any failure the file stays as it was, the
// temporary file is removed and the result is false.
bool UpdateFile(const std::string& path, const std::function<std::string(std::string_view)>& edit);

}  // namespace kernel::profile
