// A headless sway of the test's own (WLR_BACKENDS=headless, the pixman
// renderer, no input devices), with a solid background from swaybg. Sway
// refuses to run as root: run as root, the test makes an ordinary user for
// it and gives it a runtime folder of its own. The compositor goes when the
// session does. Commands (wtype, grim, swaymsg, the program) run as the test
// does, against that compositor's socket. The seat has a keyboard from the
// start, as a person's has (a virtual keyboard that types nothing, kept for
// the session), so that the keys a test types come to a keyboard that the
// program already holds.
#pragma once

#include "gdi/surface.h"

#include <pwd.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The ordinary user that runs the tests' compositors when the test runs as
// root (made when missing); nothing when the test is not root.
std::optional<passwd> SwayUser();

// Whether sway, swaybg, grim and wtype are installed; false with the one missing.
bool SwayInstalled(std::string& missing);

class SwaySession {
public:
    // `outputs` headless outputs of 1280 x 720 side by side, a background of
    // that colour, and further lines of sway's configuration. Inside a host
    // session instead, the outputs are windows of the host's compositor
    // (wlroots' Wayland backend), and one goes away when its window is closed.
    SwaySession(int outputs, gdi::Pixel background, const std::string& config = "",
                const SwaySession* host = nullptr);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Empty once the compositor runs and shows its background; else what went wrong.
    const std::string& failure() const { return failure_; }
    // What a client of the compositor needs in its environment.
    std::map<std::string, std::string> environment() const;
    // The user's folder (sway's HOME), where the configuration's commands may write.
    const std::string& folder() const { return folder_; }

    // Runs the command against the compositor and waits (at most 10 s) for
    // its exit code; its standard output goes to `output` where given.
    int run(const std::vector<std::string>& command, std::string* output = nullptr) const;
    // What an output shows (all outputs side by side when none is named).
    std::optional<gdi::Surface> screenshot(const std::string& output = "") const;
    // The outputs' names, as sway lists them.
    std::vector<std::string> outputs() const;

private:
    bool showsBackground(gdi::Pixel background) const;

    std::string folder_;
    std::string runtime_;
    pid_t sway_ = -1;
    pid_t keyboard_ = -1;
    std::string failure_;
};

// The tests' own virtual pointer and keyboard (tests/wayland_input), kept while it lives.
class TestInput {
public:
    explicit TestInput(const SwaySession& session);
    ~TestInput();
    TestInput(const TestInput&) = delete;
    TestInput& operator=(const TestInput&) = delete;

    // "move DX DY", "press left", "layout de", "hold Mod5", "key 16", ...: true once the compositor took it.
    bool send(const std::string& line);

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};
