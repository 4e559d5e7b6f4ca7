/*
 * Forks and reaps test children, passing results back as exit codes.
 */
#include "child_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kernel_test {

int StartChild(const std::function<int()>& body)
{
    // Otherwise the child inherits unwritten stdio output and could print it again.
    std::fflush(nullptr);
    pid_t pid = fork();
    // _exit skips the inherited atexit handlers; only the low 8 bits survive, so 256 reads as 0.
    if (pid == 0)
        _exit(body());
    return pid;
}

int WaitChild(int pid)
{
    // A failed fork's -1 would make waitpid take any child.
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

AdoptingOrphans::AdoptingOrphans()
{
    adopting_ = prctl(PR_GET_CHILD_SUBREAPER, &before_) == 0 && prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

AdoptingOrphans::~AdoptingOrphans()
{
    if (adopting_)
        prctl(PR_SET_CHILD_SUBREAPER, before_);
}

void WaitForAllChildren()
{
    // Ends on ECHILD, when no child is left; an interrupted wait is retried.
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

}  // namespace kernel_test
