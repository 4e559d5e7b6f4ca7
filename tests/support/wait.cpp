#include "wait.h"

#include <sys/wait.h>
#include <thread>

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline)
{
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        // Often enough to see a change at once, seldom enough to leave the
        // processor to the program that is being waited on.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<int> ExitWithin(pid_t pid, std::chrono::milliseconds deadline)
{
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, deadline))
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
