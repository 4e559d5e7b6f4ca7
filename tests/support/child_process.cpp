/*
 * Looks programs up on the PATH, starts them with fork and exec, and ends them. SpawnChild returns
 * as soon as the fork is done, so a failed exec shows up only as the child's exit code.
 */
#include "child_process.h"

#include "wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

bool OnPath(const std::string& program)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

pid_t SpawnChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int outFd,
                 int inFd, const std::optional<passwd>& user, const std::string& log)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int devnull = open("/dev/null", O_RDWR);
    dup2(inFd >= 0 ? inFd : devnull, 0);
    dup2(outFd >= 0 ? outFd : devnull, 1);
    // Opened before the user changes, so the log is created with the caller's rights.
    int errFd = log.empty() ? devnull : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errFd, 2);
    for (const auto& [name, value] : env)
        setenv(name.c_str(), value.c_str(), 1);
    // The group changes first, as a process that has given up root may no longer change it.
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0))
        _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached when execvp fails; _exit skips the exit handlers copied from the test.
    _exit(127);
}

void StopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    if (!ExitWithin(pid, std::chrono::seconds(5))) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}
