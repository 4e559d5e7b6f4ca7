/*
 * Runs a private weston in a temporary folder and counts it as up once its socket exists and a
 * screenshot shows more than one colour. The constructor polls with the same screenshot() that
 * tests use later, so a session without a failure has already delivered one picture. The
 * screenshooter picks its own file name, so each shot goes into a freshly emptied folder and the
 * file found there is the result. A failed start puts weston's log into failure_.
 */
#include "weston_session.h"

#include "child_process.h"
#include "wait.h"
#include "display/png.h"
#include "sway_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A fixed name is enough, because each session has a runtime folder of its own.
constexpr char kSocket[] = "wayland-pockmark-weston";
constexpr std::chrono::seconds kStartTimeout{15};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the shell has drawn the desktop: the screen is no longer one colour.
bool ShowsDesktop(const gdi::Surface& shot)
{
    // A surface without pixels enters neither loop and counts as not drawn yet.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != shot.pixel(0, 0))
                return true;
    return false;
}

}  // namespace

bool WestonInstalled(std::string& missing)
{
    for (const char* program : {"weston", "weston-screenshooter"})
        if (!OnPath(program)) {
            missing = program;
            return false;
        }
    return true;
}

WestonSession::WestonSession()
{
    char pattern[] = "/tmp/pockmark-weston-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "cannot make a folder for weston";
        return;
    }
    folder_ = pattern;
    runtime_ = folder_ + "/runtime";
    fs::create_directories(runtime_);
    std::optional<passwd> user = SwayUser();
    if (geteuid() == 0 && !user) {
        failure_ = "cannot make the user that weston runs as";
        return;
    }
    // The new folder is open to its owner alone, so weston could not create its socket there as
    // the other user.
    if (user)
        for (const std::string& path : {folder_, runtime_})
            if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
                failure_ = "cannot give " + path + " to the compositor's user";
                return;
            }
    chmod(runtime_.c_str(), 0700);
    std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", runtime_}, {"HOME", folder_},
                                           {"WAYLAND_DISPLAY", ""},      {"DISPLAY", ""}};
    // --debug offers the screenshooter; --idle-time=0 never blanks the output.
    weston_ = SpawnChild({"weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280", "--height=720",
                          std::string("--socket=") + kSocket, "--no-config", "--debug", "--idle-time=0"},
                         env, -1, -1, user, folder_ + "/weston.log");
    bool ended = false;
    // True either when the desktop shows or when weston has exited, so an early exit ends the wait
    // at once; `ended` tells the two apart. The socket is checked first because the screenshooter
    // cannot connect without it.
    auto up = [&] {
        if (fs::exists(runtime_ + "/" + kSocket))
            if (std::optional<gdi::Surface> shot = screenshot(); shot && ShowsDesktop(*shot))
                return true;
        ended = ExitWithin(weston_, std::chrono::milliseconds(0)).has_value();
        return ended;
    };
    if (!WaitUntil(up, kStartTimeout) || ended)
        failure_ = "weston did not come up with its desktop:\n" + Slurp(folder_ + "/weston.log");
}

WestonSession::~WestonSession()
{
    // weston is stopped before the folder with its socket and log is removed.
    if (weston_ > 0)
        StopChild(weston_);
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

std::map<std::string, std::string> WestonSession::environment() const
{
    return {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", runtime_ + "/" + kSocket}};
}

std::optional<gdi::Surface> WestonSession::screenshot() const
{
    // The screenshooter writes wayland-screenshot-<time>.png in its working folder.
    std::string shots = folder_ + "/shots";
    std::error_code ignored;
    // Emptied first, since a picture from an earlier call has another name and could be found
    // instead of the new one.
    fs::remove_all(shots, ignored);
    fs::create_directories(shots);
    std::map<std::string, std::string> env = environment();
    // The folder arrives as $0, so its path needs no quoting inside the script. With exec the
    // screenshooter takes over the shell's process, so pid names it and StopChild reaches it
    // directly.
    pid_t pid = SpawnChild({"sh", "-c", "cd \"$0\" && exec weston-screenshooter", shots}, env, -1);
    std::optional<int> code = ExitWithin(pid, std::chrono::seconds(10));
    if (!code)
        StopChild(pid);
    // An empty code, from a timeout, differs from 0 as well, so both a timeout and a failed run
    // end here.
    if (code != std::optional<int>(0))
        return std::nullopt;
    // Returns on the first entry; the loop ends without one only when the screenshooter wrote no
    // file.
    for (const auto& entry : fs::directory_iterator(shots, ignored)) {
        std::string error;
        return display::ReadPng(entry.path(), error);
    }
    return std::nullopt;
}
