// Before Xlib, whose None would stand for a name of GoogleTest.
#include "x_server.h"

#include "x_storm.h"

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xatom.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Rounds between waits for the server: the requests of a storm that has
// ended are not still queued long after it.
constexpr long kRoundsPerSync = 256;

::Window CornerWindow(Display* x, bool overrideRedirect)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = overrideRedirect ? True : False;
    attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
    return XCreateWindow(x, DefaultRootWindow(x), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
}

// One round of the storm; setup made its window, where it needs one.
class Round {
public:
    Round(Display* x, Storm storm, ::Window target) : x_(x), storm_(storm), target_(target)
    {
        switch (storm_) {
        case Storm::MapUnmap:  // the window that comes and goes
            window_ = CornerWindow(x_, true);
            break;
        case Storm::Raise:  // the window that pushes to the top
            window_ = CornerWindow(x_, false);
            XMapWindow(x_, window_);
            break;
        case Storm::Popups:  // a new window each round
            break;
        case Storm::Properties:  // what the window state says
            state_ = XInternAtom(x_, "_NET_WM_STATE", False);
            hidden_ = XInternAtom(x_, "_NET_WM_STATE_HIDDEN", False);
            break;
        }
    }
    ~Round()
    {
        if (window_)
            XDestroyWindow(x_, window_);
        XSync(x_, False);
    }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    void operator()(long n)
    {
        switch (storm_) {
        case Storm::MapUnmap:  // shown over the saver, then gone
            XMapRaised(x_, window_);
            XUnmapWindow(x_, window_);
            break;
        case Storm::Raise:  // back on top
            XRaiseWindow(x_, window_);
            break;
        case Storm::Popups: {  // shown over the saver, then destroyed
            ::Window popup = CornerWindow(x_, true);
            XMapRaised(x_, popup);
            XDestroyWindow(x_, popup);
            break;
        }
        case Storm::Properties:  // hidden and shown again, and renamed
            if (n % 2)
                XChangeProperty(x_, target_, state_, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&hidden_), 1);
            else
                XDeleteProperty(x_, target_, state_);
            XStoreName(x_, target_, n % 2 ? "storm" : "Pockmark");
            break;
        }
    }

private:
    Display* x_;
    Storm storm_;
    ::Window target_;
    ::Window window_ = 0;
    Atom state_ = 0;
    Atom hidden_ = 0;
};

// Errors about the target (gone when the saver ended) do not end the storm.
int Ignore(Display*, XErrorEvent*) { return 0; }

}  // namespace

const char* StormName(Storm storm)
{
    switch (storm) {
    case Storm::MapUnmap: return "MapUnmap";
    case Storm::Raise: return "Raise";
    case Storm::Popups: return "Popups";
    case Storm::Properties: return "Properties";
    }
    return "?";
}

long RunStorm(Storm storm, ::Window target, std::chrono::milliseconds length)
{
    XConnection x(XOpenDisplay(nullptr));
    if (!x)
        return 0;
    XSetErrorHandler(&Ignore);
    const auto until = std::chrono::steady_clock::now() + length;
    long rounds = 0;
    Round round(x.get(), storm, target);
    while (std::chrono::steady_clock::now() < until) {
        for (long i = 0; i < kRoundsPerSync; ++i)
            round(rounds++);
        XSync(x.get(), False);
    }
    return rounds;
}

StormProcess::StormProcess(Storm storm, ::Window target, std::chrono::milliseconds length)
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        long rounds = RunStorm(storm, target, length);
        ssize_t written = write(ends[1], &rounds, sizeof rounds);
        _exit(written == sizeof rounds ? 0 : 1);
    }
    close(ends[1]);
    results_ = ends[0];
    if (pid_ < 0) {
        close(results_);
        results_ = -1;
    }
}

StormProcess::~StormProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (results_ >= 0)
        close(results_);
}

long StormProcess::finish()
{
    if (pid_ <= 0 || results_ < 0)
        return -1;
    long rounds = -1;
    if (read(results_, &rounds, sizeof rounds) != sizeof rounds)
        rounds = -1;
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return rounds;
}

#endif
