#include "profile_storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace kernel::profile {

namespace {

// A file descriptor with one owner, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now; false when the system reports an error on closing.
    bool close()
    {
        int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// A temporary file beside the target, removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& folder, const std::string& name) : path_(folder + "/." + name + ".tmp.XXXXXX")
    {
        fd_ = FileDescriptor(mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_.valid())
            path_.clear();
    }
    ~TemporaryFile()
    {
        fd_.close();
        if (!path_.empty())
            unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_.valid(); }

    // Writes everything, gives the file its mode, flushes it to the disk and closes it.
    bool store(std::string_view data, mode_t mode)
    {
        while (!data.empty()) {
            ssize_t written = write(fd_.get(), data.data(), data.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data.remove_prefix(static_cast<std::size_t>(written));
        }
        return fchmod(fd_.get(), mode) == 0 && fsync(fd_.get()) == 0 && fd_.close();
    }

    bool renameOver(const std::string& target)
    {
        if (rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string path_;
    FileDescriptor fd_;
};

struct Location {
    std::string folder;
    std::string name;
};

Location Locate(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Takes the exclusive lock; it is held until the descriptor is closed.
FileDescriptor Lock(const Location& location)
{
    std::string path = location.folder + "/." + location.name + ".lock";
    FileDescriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.valid())
        return fd;
    int locked;
    do {
        locked = flock(fd.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? std::move(fd) : FileDescriptor();
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0600;
}

}  // namespace

ReadResult ReadFile(const std::string& path, std::string& contents)
{
    contents.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the open.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadResult::Failed;

    // One byte past the cap tells a file that is too large.
    constexpr std::size_t kChunk = 64 * 1024;
    contents.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), kSizeCap) + 1);
    while (contents.size() <= kSizeCap) {
        std::size_t start = contents.size();
        contents.resize(start + std::min(kChunk, kSizeCap + 1 - start));
        ssize_t got = read(fd.get(), contents.data() + start, contents.size() - start);
        if (got < 0 && errno == EINTR) {
            contents.resize(start);
            continue;
        }
        if (got < 0) {
            contents.clear();
            return ReadResult::Failed;
        }
        contents.resize(start + static_cast<std::size_t>(got));
        if (got == 0)
            return ReadResult::Read;
    }
    contents.resize(kSizeCap);
    return ReadResult::Cut;
}

bool UpdateFile(const std::string& path, const std::function<std::string(std::string_view)>& edit)
{
    Location location = Locate(path);
    if (location.name.empty())
        return false;
    FileDescriptor lock = Lock(location);
    if (!lock.valid())
        return false;

    std::string old;
    ReadResult read = ReadFile(path, old);
    if (read == ReadResult::Failed || read == ReadResult::Cut)
        return false;
    std::string next = edit(old);
    if (next == old)
        return true;

    TemporaryFile temporary(location.folder, location.name);
    if (!temporary.valid() || !temporary.store(next, ModeOf(path)))
        return false;
    FileDescriptor folder(open(location.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() || !temporary.renameOver(path))
        return false;
    // Some file systems cannot flush a folder (EINVAL); the rename stands there as it is.
    return fsync(folder.get()) == 0 || errno == EINVAL;
}

}  // namespace kernel::profile
