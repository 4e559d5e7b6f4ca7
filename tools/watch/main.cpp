// Watches a program on an X display from outside, for the figures of
// scripts/measure-display.sh: how long from its start to the first frame it
// shows, how long from a pointer move to its window being gone, and its peak
// memory.
//
//   pockmark-watch [--move-at MS] -- PROGRAM [ARGS...]
//
// The first frame is the first drawing on the screen, once the program's
// window is mapped, that covers at least half the screen. MS after it
// (default 2500) the pointer moves by 20 pixels; the exit time runs from that
// move to the window's unmapping. (The saver's window is told where the
// pointer is when it appears; a saver that takes that first move only to
// note where the pointer is gets another move a second later, and the exit
// time runs from that one.) Prints one "name value" line per figure: drawing-when-moved
// says whether the screen was being drawn on in the 60 ms before the move
// (a wipe under way), peak-kb the program's peak memory just before it.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The VmHWM line of the process, in kilobytes; 0 when it cannot be read.
long PeakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "pockmark-watch: %s\n", what);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    double moveAt = 2500;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first)
        if (std::strcmp(argv[first], "--move-at") == 0 && first + 1 < argc)
            moveAt = std::strtod(argv[++first], nullptr);
    if (first + 1 >= argc)
        return Fail("usage: pockmark-watch [--move-at MS] -- PROGRAM [ARGS...]");

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return Fail("cannot open the display");
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return Fail("the X server has no DAMAGE extension");
    const ::Window root = DefaultRootWindow(display);
    const int screenArea = DisplayWidth(display, DefaultScreen(display)) * DisplayHeight(display, DefaultScreen(display));
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    int centreX = DisplayWidth(display, DefaultScreen(display)) / 2;
    int centreY = DisplayHeight(display, DefaultScreen(display)) / 2;
    XWarpPointer(display, None, root, 0, 0, 0, 0, centreX, centreY);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return Fail("cannot start the program");
    if (pid == 0) {
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }

    ::Window window = 0;
    std::optional<double> firstFrame;
    std::optional<Clock::time_point> moved;
    double lastDamage = 0;
    int moves = 0;
    bool wiping = false;
    long peak = 0;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !window) {
                window = event.xmap.window;
            } else if ((event.type == UnmapNotify && event.xunmap.window == window && window) ||
                       (event.type == DestroyNotify && event.xdestroywindow.window == window && window)) {
                if (moved) {
                    std::printf("exit-ms %.2f\n", MsSince(*moved));
                    std::printf("drawing-when-moved %d\n", wiping ? 1 : 0);
                }
                std::printf("peak-kb %ld\n", peak);
                int status = 0;
                waitpid(pid, &status, 0);
                return 0;
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (!moved)
                    lastDamage = MsSince(start);
                if (window && !firstFrame && damage.area.width * damage.area.height * 2 >= screenArea) {
                    firstFrame = MsSince(start);
                    std::printf("first-frame-ms %.1f\n", *firstFrame);
                    std::fflush(stdout);
                }
            }
        }
        constexpr double kMoveAgainMs = 1000;
        if (firstFrame && (moved ? MsSince(*moved) >= kMoveAgainMs : MsSince(start) >= *firstFrame + moveAt)) {
            peak = PeakKb(pid);
            wiping = MsSince(start) - lastDamage < 60;
            ++moves;
            XWarpPointer(display, None, root, 0, 0, 0, 0, centreX + 20 * moves, centreY + 20 * moves);
            XSync(display, False);
            moved = Clock::now();
        }
        if (MsSince(start) > 60000 + moveAt) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return Fail("the program did not end");
        }
        // Events that the move's round trip has read already would not wake the poll.
        if (XEventsQueued(display, QueuedAlready))
            continue;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 2);
    }
}
