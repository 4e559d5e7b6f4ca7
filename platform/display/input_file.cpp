/*
 * Opens a regular file of limited size and, if asked, reads it whole into a string. ReadInputFile
 * gets its stream from OpenInputFile, which checks the descriptor it has opened and not the path,
 * so the file examined is the file read. Failure is a null stream or false with error filled in;
 * success leaves error untouched.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace display {

namespace {

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// 1048576 gives "1 MiB", while 1500000 stays "1500000 bytes".
std::string Size(std::uint64_t bytes)
{
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

InputFile OpenInputFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& error)
{
    InputFile none(nullptr, &std::fclose);
    const std::string name = path + ": " + std::string(what);
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = name + " cannot be opened: " + std::strerror(errno);
        return none;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = name + " must be a regular file, and this is " + KindOf(info.st_mode);
        close(fd);
        return none;
    }
    // A file of exactly maxBytes passes.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = name + " is larger than " + Size(maxBytes);
        close(fd);
        return none;
    }
    // From here the stream owns the descriptor, and fclose closes both. If fdopen fails, the
    // descriptor is still ours and is closed by hand below.
    InputFile file(fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        error = name + " cannot be opened: " + std::strerror(errno);
        close(fd);
    }
    return file;
}

bool ReadInputFile(const std::string& path, std::uint64_t maxBytes, std::string_view what, std::string& text,
                   std::string& error)
{
    InputFile file = OpenInputFile(path, maxBytes, what, error);
    if (!file)
        return false;
    // A failed open leaves text as it was; a later failure can leave part of the file in it.
    text.clear();
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, got);
        // A file that grew after it was measured is held to the same limit.
        if (text.size() > maxBytes) {
            error = path + ": " + std::string(what) + " is larger than " + Size(maxBytes);
            return false;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (std::ferror(file.get())) {
        error = path + ": " + std::string(what) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace display
