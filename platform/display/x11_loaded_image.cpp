/*
 * Gets a picture by having a separate program draw it on an off-screen pixmap, which is then read
 * back. LoadedImage opens its own X connection, makes a pixmap like the given window, starts the
 * loader with both ids and waits for it to end. The pixels are read only after the loader exits
 * with status 0. Small owner types undo each step on every return path, so the order in which they
 * are declared matters.
 */
#include "x11_loaded_image.h"

#ifdef POCKMARK_HAVE_X11

#include "x11_drawable_grab.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Handed on to the loader, so it sees the same DISPLAY that XOpenDisplay(nullptr) reads here.
extern char** environ;

namespace display {

namespace {

// A pixmap of the program's own connection, freed with it.
class X11Pixmap {
public:
    X11Pixmap(Display* display, ::Window window, const XWindowAttributes& attributes)
        : display_(display),
          pixmap_(XCreatePixmap(display, window, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), static_cast<unsigned>(attributes.depth)))
    {
    }
    ~X11Pixmap() { XFreePixmap(display_, pixmap_); }
    X11Pixmap(const X11Pixmap&) = delete;
    X11Pixmap& operator=(const X11Pixmap&) = delete;

    Pixmap id() const { return pixmap_; }

private:
    Display* display_;
    Pixmap pixmap_;
};

// A started child, waited for exactly once.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    // Kills and reaps a child that was not collected, so an early return leaves neither a running
    // loader nor a zombie.
    ~Child()
    {
        if (!waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Its wait status once it has ended within patienceMs; nothing when it has
    // not (it is then killed when this goes).
    std::optional<int> wait(int patienceMs)
    {
        // A pidfd polls as readable once the process ends, which gives waitpid a time limit that
        // it lacks by itself.
        int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        if (pidfd >= 0) {
            pollfd ready{pidfd, POLLIN, 0};
            int polled = poll(&ready, 1, patienceMs);
            close(pidfd);
            if (polled <= 0)
                return std::nullopt;
        }
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_)
            return std::nullopt;
        // Set only after the child is reaped: from then on the system may reuse the pid, and the
        // destructor must not signal it.
        waited_ = true;
        return status;
    }

private:
    pid_t pid_;
    bool waited_ = false;
};

std::string Hex(unsigned long id)
{
    // A 64-bit id needs at most 19 bytes: "0x", 16 digits and the terminating null.
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// The loader started as `path window pixmap`, its output to /dev/null.
std::optional<pid_t> StartLoader(const std::string& path, unsigned long window, Pixmap pixmap)
{
    std::string windowText = Hex(window);
    std::string pixmapText = Hex(pixmap);
    // These pointers reach into path and the two local strings, which must stay unchanged until
    // posix_spawn returns.
    char* argv[] = {const_cast<char*>(path.c_str()), windowText.data(), pixmapText.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::nullopt;
    return pid;
}

}  // namespace

std::optional<gdi::Surface> LoadedImage(unsigned long id, const std::string& path, std::string& error, int patienceMs)
{
    X11DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        error = "cannot connect to the X display to load a picture with " + path;
        return std::nullopt;
    }
    ::Window window = static_cast<::Window>(id);
    XWindowAttributes attributes{};
    {
        // The id comes from outside and may name no window; without the trap, Xlib's default
        // handler would end the program on that error.
        X11ErrorTrap trap(display.get());
        if (!XGetWindowAttributes(display.get(), window, &attributes) || trap.failed()) {
            error = "cannot read xscreensaver's window";
            return std::nullopt;
        }
    }
    X11Pixmap pixmap(display.get(), window, attributes);
    // The loader draws on the pixmap from a connection of its own.
    XSync(display.get(), False);
    std::optional<pid_t> started = StartLoader(path, id, pixmap.id());
    if (!started) {
        error = "cannot start " + path;
        return std::nullopt;
    }
    // Declared last, so destroyed first: a late loader is killed before its pixmap is freed and
    // the connection closed.
    Child loader(*started);
    std::optional<int> status = loader.wait(patienceMs);
    if (!status) {
        error = path + " took longer than " + std::to_string(patienceMs) + " ms";
        return std::nullopt;
    }
    // The exit status means something only after a normal exit, so death by a signal is tested
    // first and also counts as failure.
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        error = path + " failed";
        return std::nullopt;
    }
    return GrabX11Drawable(display.get(), pixmap.id(), gdi::Rect{0, 0, attributes.width, attributes.height}, error);
}

}  // namespace display

#else  // no X11 in this build

namespace display {

std::optional<gdi::Surface> LoadedImage(unsigned long, const std::string&, std::string& error, int)
{
    error = "this build has no X11 support to load a picture for xscreensaver's window";
    return std::nullopt;
}

}  // namespace display

#endif  // POCKMARK_HAVE_X11
