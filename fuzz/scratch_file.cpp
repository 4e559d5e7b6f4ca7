/*
 * Keeps one file in a freshly made folder, replaces its contents on each write, and removes the
 * folder with everything in it on destruction.
 */
#include "scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {

namespace {

// Must directly follow the failed call, as perror reads errno.
[[noreturn]] void Fail(const std::string& what)
{
    std::perror(what.c_str());
    std::abort();
}

std::string MakeFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pockmark-fuzz.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-ended copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        Fail(pattern);
    return name.data();
}

}  // namespace

// path_ is built from folder_, so folder_ must stay declared first.
ScratchFile::ScratchFile(const std::string& name) : folder_(MakeFolder()), path_(folder_ + "/" + name) {}

ScratchFile::~ScratchFile()
{
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ScratchFile::write(const std::uint8_t* data, std::size_t size) const
{
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail(path_);
    // One write call may take fewer bytes than asked, so the rest is sent again from where it
    // stopped.
    for (std::size_t done = 0; done < size;) {
        ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0)
            Fail(path_);
        done += static_cast<std::size_t>(written);
    }
    if (close(fd) != 0)
        Fail(path_);
}

}  // namespace fuzz
