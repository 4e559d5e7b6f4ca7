// Runs the real pockmark program headless, with an input script, in a folder
// of its own, and gives back what it left: exit code, standard error,
// control.ini, the relay trace and the screenshots.
#pragma once

#include "gdi/surface.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string errors;  // standard error
    std::string ini;     // control.ini afterwards, empty when there is none
    std::vector<std::string> trace;  // relay trace lines, with their timestamps

    // The screenshot the script took under that name.
    std::optional<gdi::Surface> shot(const std::string& name) const;
    std::string shotDir;
};

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Settings of the run: the screen, start ticks, and any other environment
    // (which may also replace the script, shot folder and trace of the run).
    Program& screen(int width, int height);
    Program& ticks(unsigned long ticks);
    Program& env(const std::string& name, const std::string& value);
    // Runs on the real display (SDL on the X server that DISPLAY names), without sound.
    Program& onRealDisplay();
    // Runs this instead of the pockmark program (a wrapper of it, say).
    Program& executable(const std::string& path);
    // control.ini before the run.
    Program& ini(const std::string& text);

    // Runs pockmark with the command line and the script; waits for it to end.
    ProgramRun run(const std::string& commandLine, const std::string& script);

    // Starts it without waiting (for a second copy alongside); returns its pid.
    // A copy still running when the Program goes is killed, with what it started.
    int start(const std::string& commandLine, const std::string& script);
    int wait(int pid);
    // Whether a copy it started still runs (one that has ended is reaped).
    bool runs(int pid);
    // Waits at most timeoutMs of real time; nothing (and the program is killed) when it did not end.
    std::optional<int> wait(int pid, int timeoutMs);

    const std::string& folder() const { return folder_; }
    std::string readFile(const std::string& name) const;
    // The relay trace of the copy started last, so far.
    std::string lastTrace() const;
    // True once that trace holds text; false at the wait's deadline.
    bool traceShows(const std::string& text) const;

private:
    std::string folder_;
    std::map<std::string, std::string> env_;
    std::string executable_;
    int runs_ = 0;
    std::vector<int> running_;  // started and not yet waited for; killed at the end
};

// The default desktop picture the headless display starts with.
gdi::Surface DesktopPicture(int width, int height);
