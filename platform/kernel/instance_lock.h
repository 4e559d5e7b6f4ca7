// Whether another copy of the program runs for the same user in the same
// session ("previous instance"). A copy claims an abstract Unix socket name
// made of the user and the session; the name lives only as long as the copy,
// so nothing is left on any disk, whatever way the copy ends, and nothing
// piles up. Another user who takes the name first cannot stop a copy: the
// holder's user is checked (SO_PEERCRED), and only the same user's copy counts.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace kernel {

class InstanceLock {
public:
    // Claims the name for scope, such as the display the copy runs on.
    explicit InstanceLock(std::string_view scope);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when a copy of the same user held the name already.
    bool anotherCopyRuns() const { return anotherCopy_; }

private:
    int socket_ = -1;  // holds the name while open
    bool anotherCopy_ = false;
};

// The abstract socket name (without its leading zero byte) that the user's
// copies claim for scope.
std::string InstanceName(uid_t user, std::string_view scope);

}  // namespace kernel
