/*
 * Runs a private sway in a temporary folder and counts it as up once a screenshot shows the
 * requested background; a sleeping wtype then gives the seat its keyboard. The configuration,
 * sockets, logs and screenshots all live under that folder. Commands look up the sockets there
 * again on each call, so the same lookup serves before and after sway creates them. A start that
 * fails leaves its reason in failure_, and the destructor stops whatever had been started.
 * TestInput talks to a helper process over two pipes, one line out and one answer back.
 */
#include "sway_session.h"

#include "child_process.h"
#include "display/png.h"
#include "wait.h"

#ifndef POCKMARK_TEST_INPUT
#define POCKMARK_TEST_INPUT "pockmark-test-input"
#endif

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The ordinary user that runs sway for a test run as root.
constexpr char kUser[] = "pockmark-sway";
// Bounds a command started by run() and, in TestInput::send, the wait for each single byte of the
// answer.
constexpr std::chrono::seconds kCommandTimeout{10};
// The SwaySession constructor applies this twice, to the background and then to the keyboard, so
// the two deadlines add up to 30 s.
constexpr std::chrono::seconds kStartTimeout{15};

}  // namespace

std::optional<passwd> SwayUser()
{
    if (geteuid() != 0)
        return std::nullopt;
    if (!getpwnam(kUser))
        std::system((std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + kUser +
                     " >/dev/null 2>&1")
                        .c_str());
    // Looked up again because the exit status of useradd is not used: what counts is whether the
    // account exists now.
    passwd* user = getpwnam(kUser);
    if (!user)
        return std::nullopt;
    // The copy is shallow: the strings in it still point to storage that a later getpw call may
    // overwrite, while the numeric ids stay as they are.
    return *user;
}

namespace {

std::string Hex(gdi::Pixel pixel)
{
    // Room for '#', six digits and the closing null. The mask drops the top byte, so 0xFF008080
    // gives "#008080".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}

}  // namespace

bool SwayInstalled(std::string& missing)
{
    for (const char* program : {"sway", "swaybg", "swaymsg", "grim", "wtype"})
        if (!OnPath(program)) {
            missing = program;
            return false;
        }
    return true;
}

SwaySession::SwaySession(int outputs, gdi::Pixel background, const std::string& config, const SwaySession* host)
{
    // A writable array, since mkdtemp puts the real name in place of the X's.
    char pattern[] = "/tmp/pockmark-sway-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "cannot make a folder for sway";
        return;
    }
    folder_ = pattern;
    runtime_ = folder_ + "/runtime";
    fs::create_directories(runtime_);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // sway reads it.
    std::ofstream(folder_ + "/config") << "output * bg " << Hex(background) << " solid_color\n" << config << "\n";
    std::optional<passwd> user = SwayUser();
    if (geteuid() == 0 && !user) {
        failure_ = std::string("cannot make the user ") + kUser + " that sway runs as";
        return;
    }
    // mkdtemp makes a folder that only its owner can enter, so without this sway, running as the
    // other user, could not reach its configuration or create its sockets.
    if (user)
        for (const std::string& path : {folder_, runtime_, folder_ + "/config"})
            if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
                failure_ = "cannot give " + path + " to " + kUser;
                return;
            }
    chmod(runtime_.c_str(), 0700);
    std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", runtime_},
                                           {"HOME", folder_},
                                           {"WLR_BACKENDS", "headless"},
                                           {"WLR_RENDERER", "pixman"},
                                           {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                           {"WLR_HEADLESS_OUTPUTS", std::to_string(outputs)},
                                           {"WAYLAND_DISPLAY", ""},
                                           {"DISPLAY", ""}};
    // The host's display is a full path, which Wayland clients accept in place of a name. A bare
    // name would be looked up in this session's own runtime folder, where the host's socket is
    // not.
    if (host) {
        env["WLR_BACKENDS"] = "wayland";
        env["WLR_WL_OUTPUTS"] = std::to_string(outputs);
        env["WAYLAND_DISPLAY"] = host->environment()["WAYLAND_DISPLAY"];
    }
    sway_ = SpawnChild({"sway", "-c", folder_ + "/config"}, env, -1, -1, user, folder_ + "/sway.log");
    // The wait also stops when sway has exited, so a bad configuration fails at once instead of
    // after 15 s; `ended` then tells that case from success.
    bool ended = false;
    if (!WaitUntil([&] { return showsBackground(background) || (ended = ExitWithin(sway_, 0ms).has_value()); },
                   kStartTimeout) ||
        ended) {
        std::ifstream log(folder_ + "/sway.log");
        std::stringstream text;
        text << log.rdbuf();
        failure_ = "sway did not come up with its background:\n" + text.str();
        return;
    }
    // wtype sleeps for 3,600,000 ms, one hour, and its virtual keyboard exists for as long as it
    // runs.
    keyboard_ = SpawnChild({"wtype", "-s", "3600000"}, environment(), -1);
    std::string inputs;
    // Starting wtype does not mean that its keyboard is registered yet, so sway's own list of
    // inputs is asked until one shows up.
    if (!WaitUntil(
            [&] {
                run({"swaymsg", "-t", "get_inputs", "-r"}, &inputs);
                return inputs.find("\"keyboard\"") != std::string::npos;
            },
            kStartTimeout))
        failure_ = "the seat got no keyboard";
}

SwaySession::~SwaySession()
{
    // The keyboard goes first, as a client of sway, and the folder last, when neither process uses
    // it any more. The checks let a start that failed part way pass through here.
    if (keyboard_ > 0)
        StopChild(keyboard_);
    if (sway_ > 0)
        StopChild(sway_);
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

std::map<std::string, std::string> SwaySession::environment() const
{
    std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", runtime_}};
    std::error_code ignored;
    // With the error code, a runtime folder that cannot be read gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(runtime_, ignored)) {
        std::string name = entry.path().filename();
        // A lock file such as wayland-1.lock lies beside the socket wayland-1 and must not be
        // taken for it. Before the socket exists the variable stays unset, which showsBackground()
        // relies on.
        if (name.starts_with("wayland-") && !name.ends_with(".lock"))
            env["WAYLAND_DISPLAY"] = entry.path();
        if (name.starts_with("sway-ipc."))
            env["SWAYSOCK"] = entry.path();
    }
    return env;
}

int SwaySession::run(const std::vector<std::string>& command, std::string* output) const
{
    // The output goes to a file, not a pipe: nothing reads while the command runs, and a long
    // listing could fill a pipe and block it. Calls in one process share this name, so they must
    // not overlap.
    std::string path = folder_ + "/output-" + std::to_string(getpid()) + ".txt";
    int out = output ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    pid_t pid = SpawnChild(command, environment(), out, -1, std::nullopt, folder_ + "/command.log");
    if (out >= 0)
        close(out);
    std::optional<int> code = ExitWithin(pid, kCommandTimeout);
    // A command that outlives the timeout is stopped and reported as -1, which no real exit code
    // equals.
    if (!code) {
        StopChild(pid);
        code = -1;
    }
    if (output) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
        unlink(path.c_str());
    }
    return *code;
}

std::optional<gdi::Surface> SwaySession::screenshot(const std::string& output) const
{
    std::string path = folder_ + "/shot-" + std::to_string(getpid()) + ".png";
    std::vector<std::string> command{"grim"};
    if (!output.empty())
        command.insert(command.end(), {"-o", output});
    command.push_back(path);
    // A grim that fails or times out gives nothing, the same result as having no compositor.
    if (sway_ <= 0 || run(command) != 0)
        return std::nullopt;
    std::string error;
    std::optional<gdi::Surface> shot = display::ReadPng(path, error);
    unlink(path.c_str());
    return shot;
}

std::vector<std::string> SwaySession::outputs() const
{
    std::string listing;
    run({"swaymsg", "-t", "get_outputs", "-r"}, &listing);
    std::vector<std::string> names;
    // The listing is searched as text, so the pattern depends on exactly one space after the
    // colon. From "name": "HEADLESS-1" the first group takes HEADLESS-1.
    std::regex name("\"name\": \"([^\"]+)\"");
    for (std::sregex_iterator at(listing.begin(), listing.end(), name), end; at != end; ++at)
        names.push_back((*at)[1]);
    return names;
}

bool SwaySession::showsBackground(gdi::Pixel background) const
{
    // Without a socket grim could only fail, so no process is started for it.
    if (environment().count("WAYLAND_DISPLAY") == 0)
        return false;
    std::optional<gdi::Surface> shot = screenshot();
    // The first and last pixels of all outputs together: with two side by side at 1280 x 720 these
    // are (0, 0) and (2559, 719), one on each output.
    return shot && shot->width() > 0 && shot->pixel(0, 0) == background &&
           shot->pixel(shot->width() - 1, shot->height() - 1) == background;
}

TestInput::TestInput(const SwaySession& session)
{
    int in[2];
    int out[2];
    // Close-on-exec keeps these ends out of other children. A stray copy of the writing end would
    // keep the helper from seeing end of file when the destructor closes to_.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return;
    pid_ = SpawnChild({POCKMARK_TEST_INPUT}, session.environment(), out[1], in[0]);
    // The helper's ends are closed here so that its death shows up as end of file on from_.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
}

TestInput::~TestInput()
{
    // Closing the pipe gives the helper end of file on its input; it then has five seconds to
    // leave by itself before it is stopped.
    if (to_ >= 0)
        close(to_);
    if (pid_ > 0 && !ExitWithin(pid_, std::chrono::seconds(5)))
        StopChild(pid_);
    if (from_ >= 0)
        close(from_);
}

bool TestInput::send(const std::string& line)
{
    std::string text = line + "\n";
    if (to_ < 0 || write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return false;
    std::string answer;
    char ch = 0;
    pollfd ready{from_, POLLIN, 0};
    while (answer.find('\n') == std::string::npos) {
        // The timeout starts anew for each byte. When the helper has gone, poll returns and read
        // gives 0, which counts as a failure too.
        if (poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kCommandTimeout).count())) <= 0 ||
            read(from_, &ch, 1) != 1)
            return false;
        answer += ch;
    }
    return answer == "ok\n";
}
