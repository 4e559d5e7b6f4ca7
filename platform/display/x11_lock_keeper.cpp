#ifdef POCKMARK_HAVE_SDL

#include "x11_lock_keeper.h"

#if defined(POCKMARK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

#include "sdl_handles.h"
#include "x11_connection.h"

#include <SDL_syswm.h>
#include <SDL_timer.h>

namespace display {

namespace {

// How often a grab the X server refused is asked for again.
constexpr Uint32 kRetryMs = 50;

// The pointer events SDL's window takes while the pointer is grabbed.
constexpr unsigned kPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// The SDL event that wakes the program to ask for a refused grab again.
Uint32 RetryEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Runs on SDL's timer thread: only queues the retry for the program's own thread.
Uint32 QueueRetry(Uint32 interval, void*)
{
    SDL_Event event{};
    event.type = RetryEventType();
    SDL_PushEvent(&event);
    return interval;
}

::Window ParentOf(Display* x, ::Window window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

}  // namespace

class X11LockKeeper::Keeper {
public:
    Keeper(Display* x, ::Window window, int left, int top, int width, int height)
        : x_(x), window_(window), root_(DefaultRootWindow(x)), left_(left), top_(top), width_(width), height_(height)
    {
    }
    ~Keeper() { hold(false); }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    void hold(bool on);
    void handle(const SDL_Event& event);

private:
    // Sees each X event as SDL takes it in, before SDL acts on it or on the
    // ones after it (SDL's own grab, given a window that is away, would
    // retry for seconds).
    static int watch(void* keeper, SDL_Event* event);
    // Check: restore when it is not shown where it belongs.
    enum class Answer { Nothing, Raise, Check, Restore };
    Answer answerTo(const XEvent& event) const;
    void look(const XEvent& event);
    // Whether the window is shown, where it belongs, under its own parent.
    bool inPlace();
    // Maps the window back, where it belongs, under its own parent; gives it
    // the focus and takes both grabs. On top again too, when it had to move.
    void restore();
    void raise();
    // Asks again every kRetryMs while needed, until it is not.
    void retry(bool needed);

    Display* x_;
    ::Window window_;
    ::Window root_;
    // The place the window covers, in root coordinates.
    int left_;
    int top_;
    int width_;
    int height_;
    bool holding_ = false;
    ::Window parent_ = 0;    // its parent when the hold began (a window manager's frame, or the root)
    ::Window topmost_ = 0;   // the child of the root that holds it, raised to keep it on top
    long windowEvents_ = 0;  // what SDL's connection asked of each before the hold
    long rootEvents_ = 0;
    SdlSubsystem timers_;
    SDL_TimerID retry_ = 0;
};

void X11LockKeeper::Keeper::hold(bool on)
{
    if (on == holding_)
        return;
    if (!on) {
        holding_ = false;
        retry(false);
        SDL_DelEventWatch(&Keeper::watch, this);
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        X11ErrorTrap trap(x_);
        XSelectInput(x_, window_, windowEvents_);
        XSelectInput(x_, root_, rootEvents_);
        XUngrabKeyboard(x_, CurrentTime);
        XUngrabPointer(x_, CurrentTime);
        return;
    }
    {
        X11ErrorTrap trap(x_);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x_, window_, &attributes) || trap.failed())
            return;
        windowEvents_ = attributes.your_event_mask;
        if (!XGetWindowAttributes(x_, root_, &attributes) || trap.failed())
            return;
        rootEvents_ = attributes.your_event_mask;
        parent_ = ParentOf(x_, window_);
        topmost_ = window_;
        for (::Window up = parent_; up && up != root_; up = ParentOf(x_, up))
            topmost_ = up;
        // The window's own changes, and every window mapped, moved or raised on the screen.
        XSelectInput(x_, window_, windowEvents_ | StructureNotifyMask | VisibilityChangeMask | FocusChangeMask);
        XSelectInput(x_, root_, rootEvents_ | SubstructureNotifyMask);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(&Keeper::watch, this);
    holding_ = true;
    X11ErrorTrap trap(x_);
    restore();
}

void X11LockKeeper::Keeper::handle(const SDL_Event& event)
{
    if (!holding_)
        return;
    // SDL answers some changes itself, after the keeper has seen them (its
    // full-screen handling of a window hidden or moved; letting go of the
    // grabs when it loses the focus): the keeper looks again after SDL.
    bool undone = false;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            undone = true;
            break;
        default:
            break;
        }
    }
    if (undone || (retry_ && event.type == RetryEventType())) {
        X11ErrorTrap trap(x_);
        restore();
    }
}

int X11LockKeeper::Keeper::watch(void* keeper, SDL_Event* event)
{
    // Only SDL's X11 event pump, on the program's own thread, makes these.
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg && event->syswm.msg->subsystem == SDL_SYSWM_X11)
        static_cast<Keeper*>(keeper)->look(event->syswm.msg->msg.x11.event);
    return 0;
}

// Long only as a table is: one case per X event, each a single decision.
X11LockKeeper::Keeper::Answer X11LockKeeper::Keeper::answerTo(const XEvent& event) const
{
    switch (event.type) {
    case UnmapNotify:  // hidden: the X server has dropped both grabs
        return event.xunmap.window == window_ && event.xunmap.event == window_ ? Answer::Restore : Answer::Nothing;
    case ReparentNotify:  // taken into another window
        return event.xreparent.window == window_ && event.xreparent.event == window_ &&
                       event.xreparent.parent != parent_
                   ? Answer::Restore
                   : Answer::Nothing;
    case ConfigureNotify:  // the window moved or changed size; or another one did, maybe above it
        if (event.xconfigure.window == window_)
            return event.xconfigure.event == window_ ? Answer::Check : Answer::Nothing;
        return event.xconfigure.event == root_ && event.xconfigure.window != topmost_ ? Answer::Raise : Answer::Nothing;
    case MapNotify:  // another window shows, override-redirect ones among them
        return event.xmap.event == root_ && event.xmap.window != topmost_ ? Answer::Raise : Answer::Nothing;
    case CirculateNotify:
        return event.xcirculate.event == root_ && event.xcirculate.window != topmost_ ? Answer::Raise : Answer::Nothing;
    case VisibilityNotify:  // something covers part of it
        return event.xvisibility.window == window_ && event.xvisibility.state != VisibilityUnobscured
                   ? Answer::Raise
                   : Answer::Nothing;
    case FocusOut:  // the focus went elsewhere; or a grab ended, maybe as the window went away
        if (event.xfocus.window != window_)
            return Answer::Nothing;
        return event.xfocus.mode == NotifyUngrab ? Answer::Check
               : event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed ? Answer::Restore
                                                                                              : Answer::Nothing;
    case FocusIn:
        return event.xfocus.window == window_ && event.xfocus.mode == NotifyUngrab ? Answer::Check : Answer::Nothing;
    case EnterNotify:  // the pointer grab ended, maybe as the window went away
    case LeaveNotify:
        return event.xcrossing.window == window_ && event.xcrossing.mode == NotifyUngrab ? Answer::Check
                                                                                        : Answer::Nothing;
    default:  // nothing that undoes the lock
        return Answer::Nothing;
    }
}

void X11LockKeeper::Keeper::look(const XEvent& event)
{
    Answer answer = answerTo(event);
    if (answer == Answer::Nothing)
        return;
    // Protocol errors on the way (the window was just unmapped again, say)
    // are noted, not fatal: the next event or retry sets things right.
    X11ErrorTrap trap(x_);
    if (answer == Answer::Raise)
        raise();
    else if (answer == Answer::Restore || !inPlace())
        restore();
}

bool X11LockKeeper::Keeper::inPlace()
{
    XWindowAttributes attributes{};
    int left = 0;
    int top = 0;
    ::Window child = 0;
    return ParentOf(x_, window_) == parent_ && XGetWindowAttributes(x_, window_, &attributes) &&
           attributes.map_state == IsViewable &&
           XTranslateCoordinates(x_, root_, parent_, left_, top_, &left, &top, &child) && attributes.x == left &&
           attributes.y == top && attributes.width == width_ && attributes.height == height_;
}

void X11LockKeeper::Keeper::restore()
{
    bool moved = false;
    if (ParentOf(x_, window_) != parent_) {
        XReparentWindow(x_, window_, parent_, 0, 0);
        moved = true;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_, window_, &attributes))
        return;
    if (attributes.map_state != IsViewable) {
        XMapWindow(x_, window_);
        if (topmost_ != window_)
            XMapWindow(x_, topmost_);
        moved = true;
    }
    // Where it belongs, in its parent's coordinates; its own place is read
    // once, so that a move made meanwhile cannot skew the answer.
    int left = 0;
    int top = 0;
    ::Window child = 0;
    XTranslateCoordinates(x_, root_, parent_, left_, top_, &left, &top, &child);
    if (attributes.x != left || attributes.y != top || attributes.width != width_ || attributes.height != height_) {
        XMoveResizeWindow(x_, window_, left, top, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        moved = true;
    }
    if (moved)
        raise();
    if (!XGetWindowAttributes(x_, window_, &attributes) || attributes.map_state != IsViewable) {
        retry(true);  // a window manager maps it in its own time
        return;
    }
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    bool keyboard = XGrabKeyboard(x_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    bool pointer = XGrabPointer(x_, window_, True, kPointerEvents, GrabModeAsync, GrabModeAsync, window_, None,
                                CurrentTime) == GrabSuccess;
    retry(!keyboard || !pointer);
}

void X11LockKeeper::Keeper::raise()
{
    if (topmost_ != window_)
        XRaiseWindow(x_, window_);
    XRaiseWindow(x_, topmost_);
}

void X11LockKeeper::Keeper::retry(bool needed)
{
    if (!needed && retry_) {
        SDL_RemoveTimer(retry_);
        retry_ = 0;
    } else if (needed && !retry_) {
        if (!timers_.started())
            timers_ = SdlSubsystem(SDL_INIT_TIMER);
        retry_ = SDL_AddTimer(kRetryMs, &QueueRetry, nullptr);
    }
}

X11LockKeeper::X11LockKeeper(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &left, &top);
    SDL_GetWindowSize(window, &width, &height);
    RetryEventType();
    keeper_ = std::make_unique<Keeper>(info.info.x11.display, info.info.x11.window, left, top, width, height);
}

X11LockKeeper::~X11LockKeeper() = default;

void X11LockKeeper::hold(bool on)
{
    if (keeper_)
        keeper_->hold(on);
}

void X11LockKeeper::handle(const SDL_Event& event)
{
    if (keeper_)
        keeper_->handle(event);
}

}  // namespace display

#else  // SDL without X11: nothing to keep

namespace display {

class X11LockKeeper::Keeper {};

X11LockKeeper::X11LockKeeper(SDL_Window*) {}
X11LockKeeper::~X11LockKeeper() = default;
void X11LockKeeper::hold(bool) {}
void X11LockKeeper::handle(const SDL_Event&) {}

}  // namespace display

#endif

#endif  // POCKMARK_HAVE_SDL
