/*
 * Forks a child that becomes Xvfb and learns through a pipe which display it took; the constructor
 * returns once that number has arrived or the start has failed. display_ stays empty on failure,
 * and the destructor goes by that to decide whether DISPLAY must be put back.
 */
#include "x_private_server.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the server may take to start on a loaded machine.
constexpr int kStartMs = 10000;

}  // namespace

PrivateXServer::PrivateXServer(int width, int height, std::vector<std::string> options)
{
    int ends[2];
    if (pipe(ends) != 0) {
        failure_ = "cannot make a pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ends[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        // Its notes on displays taken by others would only clutter the test's output.
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr))
            (void)quiet;
        // The server writes the display it chose, from the first free one.
        std::vector<std::string> words{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        // execvp needs the closing null. The pointers lead into the strings of words, which must
        // not change from here on.
        arguments.push_back(nullptr);
        execvp("Xvfb", arguments.data());
        _exit(127);
    }
    // With the parent's copy closed, a child that dies ends the pipe, and read returns 0 instead
    // of poll waiting out kStartMs.
    close(ends[1]);
    std::string number;
    pollfd chosen{ends[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&chosen, 1, kStartMs) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start (is it installed?)";
        return;
    }
    display_ = ":" + number;
    if (const char* previous = std::getenv("DISPLAY")) {
        previous_ = previous;
        hadPrevious_ = true;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer()
{
    if (!display_.empty()) {
        if (hadPrevious_)
            setenv("DISPLAY", previous_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    // Runs after a failed start too, so a child that never answered is also ended and reaped.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
