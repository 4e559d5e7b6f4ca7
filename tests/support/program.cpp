/*
 * Runs an executable in a temporary folder and collects what it leaves there. The chained setters
 * change the environment and path that later starts use. start() gives each run a numbered folder
 * for its script, trace, errors and shots, and notes the pid in running_; the waits remove it, and
 * the destructor kills what remains. control.ini lies in a folder common to all runs, so one run
 * sees what the one before it wrote.
 */
#include "program.h"
#include "wait.h"

#include "display/desktop.h"
#include "display/png.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#ifndef POCKMARK_BINARY
// execv does not search the PATH, so this bare name is looked for in the current directory.
#define POCKMARK_BINARY "pockmark"
#endif

namespace {

std::string Slurp(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Reads the file at the time of the call, so the Program whose folder holds it must still be
// alive.
std::optional<gdi::Surface> ProgramRun::shot(const std::string& name) const
{
    std::string error;
    return display::ReadPng(shotDir + "/" + name + ".png", error);
}

Program::Program()
{
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char pattern[] = "/tmp/pockmark-run-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = made;
    executable_ = POCKMARK_BINARY;
    std::filesystem::create_directories(folder_ + "/windows");
    std::filesystem::create_directories(folder_ + "/runtime");
    env_["POCKMARK_WINDIR"] = folder_ + "/windows";
    env_["XDG_RUNTIME_DIR"] = folder_ + "/runtime";
    env_["POCKMARK_DISPLAY"] = "headless:640x480";
    env_["POCKMARK_LIMIT_MS"] = "5000";
}

Program::~Program()
{
    // A copy that a failed test left running would hold its grabs on the
    // shared test server and spoil the tests after it.
    for (int pid : running_) {
        // The negative pid signals the whole group that start() made; waitpid then reaps the child
        // itself.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Program& Program::screen(int width, int height)
{
    env_["POCKMARK_DISPLAY"] = "headless:" + std::to_string(width) + "x" + std::to_string(height);
    return *this;
}

Program& Program::ticks(unsigned long ticks) { return env("POCKMARK_TICKS", std::to_string(ticks)); }

Program& Program::executable(const std::string& path)
{
    executable_ = path;
    return *this;
}

Program& Program::onRealDisplay()
{
    return env("POCKMARK_DISPLAY", "sdl")
        .env("SDL_VIDEODRIVER", "x11")
        .env("SDL_AUDIODRIVER", "dummy")
        .env("SDL_RENDER_DRIVER", "software")
        // SDL leaves its system libraries' buffers behind at exit; leaks are shown headless.
        .env("ASAN_OPTIONS", "detect_leaks=0");
}

Program& Program::env(const std::string& name, const std::string& value)
{
    env_[name] = value;
    return *this;
}

Program& Program::ini(const std::string& text)
{
    // Written at once, over whatever an earlier run left.
    std::ofstream(folder_ + "/windows/control.ini", std::ios::binary) << text;
    return *this;
}

std::string Program::readFile(const std::string& name) const { return Slurp(folder_ + "/" + name); }

int Program::start(const std::string& commandLine, const std::string& script)
{
    int run = ++runs_;
    std::string base = folder_ + "/run" + std::to_string(run);
    std::filesystem::create_directories(base + "/shots");
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the fork.
    std::ofstream(base + "/script.txt") << script;
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A group of its own, so that what it starts (the program under a
        // tracer, say) is killed with it.
        setpgid(0, 0);
        setenv("POCKMARK_INPUT", (base + "/script.txt").c_str(), 1);
        setenv("POCKMARK_SHOT", (base + "/shots").c_str(), 1);
        setenv("POCKMARK_TRACE", (base + "/trace.txt").c_str(), 1);
        // The test's own settings win, those of the run's files too.
        for (const auto& [name, value] : env_)
            setenv(name.c_str(), value.c_str(), 1);
        std::FILE* errors = std::freopen((base + "/stderr.txt").c_str(), "w", stderr);
        (void)errors;
        std::vector<std::string> words;
        // Splits at white space with no quoting, so an argument cannot contain a space.
        std::istringstream split(commandLine);
        for (std::string word; split >> word;)
            words.push_back(word);
        std::vector<char*> argv{executable_.data()};
        // By reference, since argv must point into words itself; words is already full, as growing
        // it could move the strings.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(executable_.c_str(), argv.data());
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so that no kill comes before the child's own
    running_.push_back(pid);
    return pid;
}

int Program::wait(int pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // Once reaped, the pid may be given to another process, which the destructor must not kill.
    std::erase(running_, pid);
    // A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Program::runs(int pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0)
        return true;
    // The exit status is discarded here, so a later wait() cannot get the code of a copy found
    // ended.
    std::erase(running_, pid);
    return false;
}

std::optional<int> Program::wait(int pid, int timeoutMs)
{
    std::optional<int> code = ExitWithin(pid, std::chrono::milliseconds(timeoutMs));
    if (code) {
        std::erase(running_, pid);
        return code;
    }
    kill(-pid, SIGKILL);
    // Reaps the killed child and takes it off running_; its code is dropped, since nothing is
    // returned for a timeout.
    wait(pid);
    return std::nullopt;
}

std::string Program::lastTrace() const { return readFile("run" + std::to_string(runs_) + "/trace.txt"); }

bool Program::traceShows(const std::string& text) const
{
    // The trace is read afresh at each try, because the program is still adding to it.
    return WaitUntil([&] { return lastTrace().find(text) != std::string::npos; });
}

ProgramRun Program::run(const std::string& commandLine, const std::string& script)
{
    int pid = start(commandLine, script);
    ProgramRun result;
    result.exitCode = wait(pid);
    // runs_ is still this run's number, as start() raised it and nothing has started since.
    std::string base = folder_ + "/run" + std::to_string(runs_);
    result.errors = Slurp(base + "/stderr.txt");
    result.ini = Slurp(folder_ + "/windows/control.ini");
    result.shotDir = base + "/shots";
    std::istringstream lines(Slurp(base + "/trace.txt"));
    for (std::string line; std::getline(lines, line);)
        result.trace.push_back(line);
    return result;
}

gdi::Surface DesktopPicture(int width, int height) { return display::DefaultDesktop(width, height); }
