// Reading a profile file, and writing it so that a crash or a failure at any
// moment leaves either the old file or the new one, whole, and no other copy.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kernel::profile {

// Lookups read no more than this of a file; a larger file cannot be written.
constexpr std::size_t kSizeCap = 16u * 1024 * 1024;
constexpr std::string_view kSizeCapText = "16 MiB";

enum class ReadResult {
    Read,      // the whole file
    Missing,   // there is no such file
    Cut,       // the file is larger than the cap: its first kSizeCap bytes
    Failed,    // it exists but cannot be read, or is not a regular file
};

// Reads the file; on Failed, problem says why in a few words.
ReadResult ReadFile(const std::string& path, std::string& contents, std::string& problem);
inline ReadResult ReadFile(const std::string& path, std::string& contents)
{
    std::string problem;
    return ReadFile(path, contents, problem);
}

// Removes the temporary files that a killed writer left beside the file,
// unless a writer is at work there now.
void RemoveLeftovers(const std::string& path);

// Writes what edit makes of the file's contents, when that differs. A symbolic
// link is written through: its target changes and the link stays.
//
// While writing, the folder that holds the file is locked (flock), so writers
// take turns. The new contents go into a file without a name (O_TMPFILE),
// which is flushed, then named ".NAME.tmp.XXXXXX" and renamed over the file
// by a helper process that a kill of the program does not stop, so that the
// temporary name never outlives the write. Where the file system has no unnamed files, a file
// of that name is written instead, and a writer killed meanwhile leaves it.
// Such names (or one left when the helper too is stopped between naming and
// renaming, as at a power cut) are removed by the next write, and by
// RemoveLeftovers.
//
// A file with more than one name (a hard link), or in a folder where no new
// file can be made, is written in place instead, so that it stays one file;
// that write is not atomic, and a crash in it can leave the file half new.
//
// A file that is read-only (no write permission for anyone, or none for this
// user), that cannot be read or that is over the cap is not written. On any
// failure the file stays as it was, nothing else is left, the result is false
// and problem says why.
bool UpdateFile(const std::string& path, const std::function<std::string(std::string_view)>& edit,
                std::string& problem);

}  // namespace kernel::profile
