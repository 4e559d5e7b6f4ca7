// The previous-instance lock: a second copy of the same user sees the first,
// a copy that has ended is gone at once, and another user who takes the name
// first stops nobody.

#include "child_process.h"

#include "kernel/instance_lock.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

using kernel::InstanceLock;
using kernel_test::StartChild;
using kernel_test::WaitChild;

// A scope of this test's own, so that parallel tests do not meet.
std::string Scope(const char* what) { return std::string("test/") + what + "/" + std::to_string(getpid()); }

TEST(InstanceLock, ASecondCopySeesTheFirstUntilItEnds)
{
    const std::string scope = Scope("second");
    // Held by pointer so that this copy can end in mid-test, through reset, while the function
    // goes on.
    auto first = std::make_unique<InstanceLock>(scope);
    EXPECT_FALSE(first->anotherCopyRuns());
    {
        InstanceLock second(scope);
        EXPECT_TRUE(second.anotherCopyRuns());
        // A scope that merely begins with the same text is a different one.
        InstanceLock elsewhere(scope + "-other-window");
        EXPECT_FALSE(elsewhere.anotherCopyRuns());
    }
    first.reset();
    InstanceLock after(scope);
    EXPECT_FALSE(after.anotherCopyRuns());
}

TEST(InstanceLock, ACopyKilledOutrightLeavesNothingThatCounts)
{
    const std::string scope = Scope("killed");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    int pid = StartChild([&] {
        InstanceLock held(scope);
        char done = 1;
        // Written after the lock is taken, so the parent's read returns only once the child holds
        // it. pause then keeps the child, and with it the lock, alive until the kill.
        if (write(ready[1], &done, 1) != 1)
            return 1;
        pause();
        return 0;
    });
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    // This lock is a temporary and ends with the statement, so it cannot be the copy that the
    // later check sees.
    EXPECT_TRUE(InstanceLock(scope).anotherCopyRuns());
    // SIGKILL runs no destructors, so the lock has to vanish with the process itself. WaitChild
    // makes sure that the process has ended before the next check.
    kill(pid, SIGKILL);
    WaitChild(pid);
    EXPECT_FALSE(InstanceLock(scope).anotherCopyRuns());
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, LongScopesStayApart)
{
    // The two scopes differ only in their last letter, after 200 equal ones. A socket address on
    // Linux holds 108 bytes of name, so a name simply cut to fit would make them the same.
    const std::string base = Scope("long") + std::string(200, 'x');
    InstanceLock first(base + "A");
    InstanceLock second(base + "B");
    EXPECT_FALSE(second.anotherCopyRuns());
    EXPECT_TRUE(InstanceLock(base + "A").anotherCopyRuns());
}

// Another user takes this user's name first, listening or not: this user's
// copy still runs as the first.
TEST(InstanceLock, AnotherUserHoldingTheNameStopsNobody)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    for (bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "listening" : "bound only");
        const std::string scope = Scope(listening ? "squat-listen" : "squat-bound");
        // Worked out before the fork, so it is the name of this user and not of the one the child
        // becomes.
        const std::string name = kernel::InstanceName(getuid(), scope);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        int pid = StartChild([&] {
            // The group changes first: after setuid the child no longer has the right to change
            // it.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                return 1;
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path[0] stays zero, which on Linux puts the name in the abstract namespace: no
            // file is made, and the name goes when the socket closes.
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            // Counts just the bytes in use, because in an abstract name trailing zeros would be
            // part of the name and it would no longer match.
            auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || (listening && listen(fd, 1) != 0))
                return 1;
            char done = 1;
            if (write(ready[1], &done, 1) != 1)
                return 1;
            pause();
            return 0;
        });
        char done = 0;
        ASSERT_EQ(read(ready[0], &done, 1), 1);
        // The name is taken both times, but by a process of another user, so it must not count as
        // a copy.
        EXPECT_FALSE(InstanceLock(scope).anotherCopyRuns());
        kill(pid, SIGKILL);
        WaitChild(pid);
        close(ready[0]);
        close(ready[1]);
    }
}

}  // namespace
