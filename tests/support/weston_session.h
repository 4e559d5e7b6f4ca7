// A headless weston of the test's own (Debian's reference compositor, its
// headless backend with the pixman renderer, one output of 1280 x 720): a
// compositor with xdg-shell but none of wlroots' protocols (no layer shell,
// no screen copy, no input inhibitor), and no seat. Run as the user that
// runs the tests' sway when the test is root. What the output shows comes
// through weston's own screenshooter (weston --debug). The compositor goes
// when the session does.
#pragma once

#include "gdi/surface.h"

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

// Whether weston and its screenshooter are installed; false with the one missing.
bool WestonInstalled(std::string& missing);

class WestonSession {
public:
    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // Empty once the compositor runs and its shell shows the desktop; else what went wrong.
    const std::string& failure() const { return failure_; }
    // What a client of the compositor needs in its environment.
    std::map<std::string, std::string> environment() const;
    // What the output shows.
    std::optional<gdi::Surface> screenshot() const;

private:
    std::string folder_;
    std::string runtime_;
    pid_t weston_ = -1;
    std::string failure_;
};
