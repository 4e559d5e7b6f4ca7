/*
 * Forks a child to run a function and turns its end into a single number.
 */
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace kernel_test {

int StartChild(const std::function<int()>& body)
{
    // Output still buffered would be copied into the child and could appear twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    // _exit keeps the child from returning into the test runner or running its exit handlers.
    if (pid == 0)
        _exit(body());
    return pid;
}

int WaitChild(int pid)
{
    // waitpid(-1) would wait for any child, so a failed fork stops here.
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace kernel_test
