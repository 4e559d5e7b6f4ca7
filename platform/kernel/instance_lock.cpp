#include "instance_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace kernel {

namespace {

// FNV-1a, for scopes too long for a socket name.
std::uint64_t Hash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
};

Address AbstractAddress(const std::string& name)
{
    Address a;
    a.address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the name is in the abstract namespace, not on disk.
    std::memcpy(a.address.sun_path + 1, name.data(), name.size());
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

enum class Holder { Ours, Foreign, Unknown };

// Who listens on the name: a program of this user, of another, or none yet.
Holder HolderOf(const Address& a)
{
    int probe = NewSocket();
    if (probe < 0)
        return Holder::Unknown;
    Holder holder = Holder::Unknown;
    if (connect(probe, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
            holder = peer.uid == getuid() ? Holder::Ours : Holder::Foreign;
    }
    close(probe);
    return holder;
}

}  // namespace

std::string InstanceName(uid_t user, std::string_view scope)
{
    std::string name = "pockmark/" + std::to_string(user) + "/" + std::string(scope);
    constexpr std::size_t kRoom = sizeof(sockaddr_un{}.sun_path) - 1;
    if (name.size() > kRoom) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Hash(scope)));
        name = "pockmark/" + std::to_string(user) + "/#" + hash;
    }
    return name;
}

InstanceLock::InstanceLock(std::string_view scope)
{
    const Address a = AbstractAddress(InstanceName(getuid(), scope));
    // A copy that is just starting has the name but may not listen yet, and
    // one that is ending lets it go; a few tries see either through.
    constexpr int kTries = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int fd = NewSocket();
        if (fd < 0)
            return;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0 && listen(fd, 16) == 0) {
            socket_ = fd;
            return;
        }
        const int error = errno;
        close(fd);
        if (error != EADDRINUSE)
            return;
        switch (HolderOf(a)) {
        case Holder::Ours:  // another copy of this user
            anotherCopy_ = true;
            return;
        case Holder::Foreign:  // another user's program, which does not count
            return;
        case Holder::Unknown:
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            break;
        }
    }
}

InstanceLock::~InstanceLock()
{
    if (socket_ >= 0)
        close(socket_);
}

}  // namespace kernel
