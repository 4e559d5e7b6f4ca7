// Loaded into the program under test (LD_PRELOAD): the X server refuses the
// program's first POCKMARK_TEST_REFUSED_FOCUS focus requests with BadMatch,
// as it does while the window is not yet viewable. Each refusal adds a line
// to the file POCKMARK_TEST_REFUSED_FOCUS_LOG.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

using SetInputFocus = int (*)(Display*, Window, int, Time);

int Refusals()
{
    const char* count = std::getenv("POCKMARK_TEST_REFUSED_FOCUS");
    return count ? std::atoi(count) : 0;
}

void Note()
{
    if (const char* path = std::getenv("POCKMARK_TEST_REFUSED_FOCUS_LOG"))
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fputs("refused\n", log);
            std::fclose(log);
        }
}

}  // namespace

extern "C" int XSetInputFocus(Display* display, Window focus, int revert, Time time)
{
    static const auto real = reinterpret_cast<SetInputFocus>(dlsym(RTLD_NEXT, "XSetInputFocus"));
    static std::atomic<int> left{Refusals()};
    if (left.fetch_sub(1) > 0) {
        // The focus asked for on a window that is never mapped: the server's BadMatch.
        focus = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        Note();
    }
    return real(display, focus, revert, time);
}
