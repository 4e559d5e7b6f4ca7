#include "profile_storage.h"

#include "detached_step.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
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

// A folder's entries, read once.
class FolderListing {
public:
    explicit FolderListing(int folder) : dir_(nullptr)
    {
        int copy = dup(folder);
        if (copy >= 0 && !(dir_ = fdopendir(copy)))
            ::close(copy);
        if (dir_)
            rewinddir(dir_);
    }
    ~FolderListing()
    {
        if (dir_)
            closedir(dir_);
    }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The next name, or null at the end.
    const char* next()
    {
        const dirent* entry = dir_ ? readdir(dir_) : nullptr;
        return entry ? entry->d_name : nullptr;
    }

private:
    DIR* dir_;
};

std::string Reason(int error) { return std::strerror(error); }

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

// The file a chain of symbolic links ends at, which need not exist yet.
bool FollowLinks(const std::string& path, std::string& target, std::string& problem)
{
    constexpr int kMaxLinks = 40;  // as the system allows in a path
    target = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string link(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            problem = "cannot follow its symbolic link: " + Reason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : Locate(target).folder + "/" + link;
    }
    problem = "its symbolic links go round in a loop";
    return false;
}

// Takes an exclusive flock, at once or not at all when wait is false; it is
// held until the descriptor is closed.
bool LockExclusive(int fd, bool wait = true)
{
    int locked;
    do {
        locked = flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0;
}

// The name part of the temporary names of this file: ".NAME.tmp.".
std::string TemporaryPrefix(const std::string& name) { return "." + name + ".tmp."; }
constexpr std::size_t kTemporarySuffix = 6;  // as mkostemp makes them: letters and digits

bool IsTemporaryOf(std::string_view entry, std::string_view prefix)
{
    if (entry.size() != prefix.size() + kTemporarySuffix || !entry.starts_with(prefix))
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Temporary files that a killed writer left: with the folder locked, no
// writer is between naming one and renaming it.
void RemoveLeftovers(int folder, const std::string& name)
{
    const std::string prefix = TemporaryPrefix(name);
    FolderListing listing(folder);
    while (const char* entry = listing.next()) {
        struct stat info {};
        if (IsTemporaryOf(entry, prefix) && fstatat(folder, entry, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlinkat(folder, entry, 0);
    }
}

// Draws the letters and digits of a temporary name's suffix from state, with
// no call that a helper may not make.
void DrawSuffix(char* suffix, std::uint64_t& state)
{
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        suffix[i] = kDigits[state % (sizeof kDigits - 1)];
    }
}

bool WriteAll(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        ssize_t written = pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// What a helper needs to give the complete unnamed file the file's name,
// all made before it starts, since it may not allocate.
struct Naming {
    int file;                // the unnamed file
    int folder;
    std::string self;        // the unnamed file's path in /proc
    std::string temporary;   // ".NAME.tmp." and room for a suffix
    const std::string& name;
    std::uint64_t state;     // for the suffixes
};

// In the helper: links the unnamed file under a fresh temporary name, then
// renames that over the file; 0, or the errno of the step that failed.
int LinkOver(Naming& naming)
{
    char* temporary = naming.temporary.data();
    for (int attempt = 0; attempt < 100; ++attempt) {
        DrawSuffix(temporary + naming.temporary.size() - kTemporarySuffix, naming.state);
        // Through /proc where it is mounted; else the unnamed file itself, which takes privilege.
        if (linkat(AT_FDCWD, naming.self.c_str(), naming.folder, temporary, AT_SYMLINK_FOLLOW) != 0 &&
            linkat(naming.file, "", naming.folder, temporary, AT_EMPTY_PATH) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (renameat(naming.folder, temporary, naming.folder, naming.name.c_str()) == 0)
            return 0;
        int error = errno;
        unlinkat(naming.folder, temporary, 0);
        return error;
    }
    return EEXIST;
}

// A new file in the folder that takes the file's place whole. Where the file
// system allows it, the file has no name until it is complete; then a helper
// (RunDetached) links it under a temporary name and renames that over the
// file, so that a kill of the program between the two cannot leave the
// temporary name. Elsewhere it is named from the start, and removed unless it
// is renamed into place.
class Replacement {
public:
    Replacement(int folder, const Location& location) : folder_(folder), location_(location)
    {
        fd_ = FileDescriptor(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (fd_.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return;
        // No unnamed files here: a named one, removed unless it is renamed into place.
        std::string path = location.folder + "/" + TemporaryPrefix(location.name) + "XXXXXX";
        fd_ = FileDescriptor(mkostemp(path.data(), O_CLOEXEC));
        if (fd_.valid())
            named_ = Locate(path).name;
    }
    ~Replacement()
    {
        if (!named_.empty())
            unlinkat(folder_, named_.c_str(), 0);
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // With errno set when there is none.
    bool valid() const { return fd_.valid(); }

    // Writes everything, gives the file its mode, flushes it and puts it in
    // the file's place.
    bool commit(std::string_view data, mode_t mode, std::string& problem)
    {
        if (!WriteAll(fd_.get(), data, 0) || fchmod(fd_.get(), mode) != 0 || fsync(fd_.get()) != 0) {
            problem = "cannot write the new contents: " + Reason(errno);
            return false;
        }
        if (int failed = named_.empty() ? linkOver() : renameOver()) {
            problem = "cannot put the new contents in place: " + Reason(failed);
            return false;
        }
        // Some file systems cannot flush a folder (EINVAL); the rename stands there as it is.
        if (fsync(folder_) != 0 && errno != EINVAL) {
            problem = "cannot flush its folder: " + Reason(errno);
            return false;
        }
        return true;
    }

private:
    // The unnamed file into place, by a helper; 0 or why not.
    int linkOver()
    {
        std::random_device random;
        Naming naming{fd_.get(),
                      folder_,
                      "/proc/self/fd/" + std::to_string(fd_.get()),
                      TemporaryPrefix(location_.name) + std::string(kTemporarySuffix, 'X'),
                      location_.name,
                      (std::uint64_t{random()} << 32 | random()) | 1};
        int failed = RunDetached([&naming] { return LinkOver(naming); });
        // A helper killed between its link and its rename leaves the
        // temporary name; with the folder locked, no other writer has one.
        if (failed != 0)
            RemoveLeftovers(folder_, location_.name);
        return failed;
    }

    // The named file into place; 0 or why not.
    int renameOver()
    {
        if (renameat(folder_, named_.c_str(), folder_, location_.name.c_str()) != 0)
            return errno;
        named_.clear();
        return 0;
    }

    int folder_;
    const Location& location_;
    FileDescriptor fd_;
    std::string named_;  // the temporary name of a named file, until it is renamed
};

// Puts the old bytes back after a failed rewrite, and says so when even that fails.
void PutBack(int fd, std::string_view old, std::string& problem)
{
    if (!WriteAll(fd, old, 0) || ftruncate(fd, static_cast<off_t>(old.size())) != 0)
        problem += "; the old contents could not be put back: " + Reason(errno);
}

// Rewrites the open file in place. Room is taken first, so that a full disk
// fails before a byte changes; a failure after that puts the old bytes back.
bool WriteInPlace(int fd, std::string_view old, std::string_view next, std::string& problem)
{
    if (!LockExclusive(fd)) {
        problem = "cannot lock it: " + Reason(errno);
        return false;
    }
    if (next.size() > old.size()) {
        int reserved = posix_fallocate(fd, 0, static_cast<off_t>(next.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP) {
            problem = "no room for the new contents: " + Reason(reserved);
            PutBack(fd, old, problem);
            return false;
        }
    }
    if (WriteAll(fd, next, 0) && ftruncate(fd, static_cast<off_t>(next.size())) == 0 && fsync(fd) == 0)
        return true;
    problem = "cannot write it: " + Reason(errno);
    PutBack(fd, old, problem);
    return false;
}

ReadResult ReadOpen(int fd, std::string& contents, std::string& problem)
{
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = Reason(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return ReadResult::Failed;
    }

    // One byte past the cap tells a file that is too large.
    constexpr std::size_t kChunk = 64 * 1024;
    contents.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), kSizeCap) + 1);
    while (contents.size() <= kSizeCap) {
        std::size_t start = contents.size();
        contents.resize(start + std::min(kChunk, kSizeCap + 1 - start));
        ssize_t got = pread(fd, contents.data() + start, contents.size() - start, static_cast<off_t>(start));
        if (got < 0 && errno == EINTR) {
            contents.resize(start);
            continue;
        }
        if (got < 0) {
            problem = Reason(errno);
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

}  // namespace

void RemoveLeftovers(const std::string& path)
{
    std::string target;
    std::string problem;
    if (!FollowLinks(path, target, problem))
        return;
    const Location location = Locate(target);
    FileDescriptor folder(open(location.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid() && LockExclusive(folder.get(), false))
        RemoveLeftovers(folder.get(), location.name);
}

ReadResult ReadFile(const std::string& path, std::string& contents, std::string& problem)
{
    contents.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the open.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        problem = Reason(errno);
        return ReadResult::Failed;
    }
    return ReadOpen(fd.get(), contents, problem);
}

namespace {

// Why the file in the folder could not be opened for writing.
std::string OpenProblem(int folder, const std::string& name, int error)
{
    struct stat mode {};
    bool readOnly = fstatat(folder, name.c_str(), &mode, AT_SYMLINK_NOFOLLOW) == 0 && (mode.st_mode & 0222) == 0;
    return readOnly ? "it is read-only" : "cannot open it for writing: " + Reason(error);
}

// Reads the file about to be updated, with its mode and links; false, with
// the problem, when it is too large, unreadable or read-only.
bool ReadForUpdate(int file, std::string& old, struct stat& info, std::string& problem)
{
    ReadResult read = ReadOpen(file, old, problem);
    if (read == ReadResult::Cut)
        problem = "it is larger than " + std::string(kSizeCapText);
    if (read != ReadResult::Read)
        return false;
    if (fstat(file, &info) != 0) {
        problem = Reason(errno);
        return false;
    }
    if ((info.st_mode & 0222) == 0) {
        problem = "it is read-only";
        return false;
    }
    return true;
}

}  // namespace

bool UpdateFile(const std::string& path, const std::function<std::string(std::string_view)>& edit,
                std::string& problem)
{
    std::string target;
    if (!FollowLinks(path, target, problem))
        return false;
    const Location location = Locate(target);
    if (location.name.empty()) {
        problem = "it names no file";
        return false;
    }
    FileDescriptor folder(open(location.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        problem = "cannot open its folder: " + Reason(errno);
        return false;
    }
    if (!LockExclusive(folder.get())) {
        problem = "cannot lock its folder: " + Reason(errno);
        return false;
    }
    RemoveLeftovers(folder.get(), location.name);

    // The file itself must let this user write it, as it would on Windows.
    FileDescriptor file(openat(folder.get(), location.name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid() && errno != ENOENT) {
        problem = OpenProblem(folder.get(), location.name, errno);
        return false;
    }
    std::string old;
    struct stat info {};
    if (file.valid() && !ReadForUpdate(file.get(), old, info, problem))
        return false;
    std::string next = edit(old);
    if (next == old)
        return true;

    // A file of several names is one file to its user, so it is rewritten, not replaced.
    if (file.valid() && info.st_nlink > 1)
        return WriteInPlace(file.get(), old, next, problem);
    Replacement replacement(folder.get(), location);
    if (!replacement.valid()) {
        if (file.valid() && (errno == EACCES || errno == EPERM || errno == EROFS))
            return WriteInPlace(file.get(), old, next, problem);
        problem = "cannot make a file in its folder: " + Reason(errno);
        return false;
    }
    return replacement.commit(next, file.valid() ? info.st_mode & 07777 : 0600, problem);
}

}  // namespace kernel::profile
