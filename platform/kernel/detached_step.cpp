#include "detached_step.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace kernel {

namespace {

// Every signal blocked on this thread while it lives, so that a helper started
// meanwhile is born with them blocked: none reaches it before its step ends.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t saved_;
};

int RunStep(void* step)
{
    // Out of the program's process group, which a kill may name as a whole.
    setsid();
    return (*static_cast<const std::function<int()>*>(step))() & 0xFF;
}

// Starts the helper, which shares the program's memory (nothing of a large
// program is copied) and runs on a stack of its own. The calling thread is
// held until the helper has ended (CLONE_VFORK), so what the step uses stays
// as it is. The helper's process id, or -1 with the reason in error.
pid_t StartHelper(const std::function<int()>& step, int& error)
{
    constexpr std::size_t kStackSize = 64 * 1024;
    // Never freed if the program is killed meanwhile: the helper goes on with it.
    auto stack = std::make_unique<std::byte[]>(kStackSize);
    SignalsBlocked blocked;
    pid_t helper = clone(RunStep, stack.get() + kStackSize, CLONE_VM | CLONE_VFORK | SIGCHLD,
                         const_cast<std::function<int()>*>(&step));
    error = errno;
    return helper;
}

}  // namespace

int RunDetached(const std::function<int()>& step)
{
    int error = 0;
    pid_t helper = StartHelper(step, error);
    if (helper < 0)
        return error;
    int status = 0;
    while (waitpid(helper, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
}

}  // namespace kernel
