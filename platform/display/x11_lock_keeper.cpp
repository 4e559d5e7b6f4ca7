#ifdef POCKMARK_HAVE_SDL

#include "x11_lock_keeper.h"

#if defined(POCKMARK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

#include "../gdi/surface.h"
#include "x11_connection.h"

#include <SDL_syswm.h>
#include <SDL_timer.h>

#include <algorithm>
#include <vector>

namespace display {

namespace {

// How often a grab the X server refused is asked for again.
constexpr Uint64 kRetryMs = 50;
// The least time between two restores: whatever comes meanwhile is answered
// by the next one.
constexpr Uint64 kFrameMs = 16;
// How many windows shown over the saver since the last restore are told
// apart; beyond that many, any further one only means "raise".
constexpr std::size_t kComersKept = 32;
// More window-system events than this in a frame's time mean that other
// clients flood the connection: the keeper then stops listening to other
// windows and to exposures for a while, and raises the window and has it
// shown whole each frame instead, before it listens again.
constexpr unsigned kFlood = 64;
constexpr Uint64 kDeafMs = 250;

// The pointer events SDL's window takes while the pointer is grabbed.
constexpr unsigned kPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// The X events that SDL's input reads again as window-system events (see
// x11_raw_keys.h); no other one need stay in SDL's queue.
bool IsInput(int type)
{
    switch (type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:  // input, also from who sent it
        return true;
    default:  // the window system's own news, seen by the filter as it came
        return false;
    }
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
    Keeper(Display* x, ::Window window, const gdi::Rect& place);
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    void hold(bool on);
    void handle(const SDL_Event& event);
    std::optional<Uint32> settle();
    bool deaf() const { return deaf_; }

private:
    // Sees each event as SDL takes it in, before it is queued: notes what an
    // X event asks for and lets only input through. SDL's X11 pump, on the
    // program's own thread, makes all of those; events that other threads
    // push go on untouched.
    static int filter(void* keeper, SDL_Event* event);
    // Marks what the event asks for, without a request to the server.
    void note(const XEvent& event);
    // Counts a dropped event towards telling a flood.
    void countNews();
    // What the window's own events are while holding.
    long ownEvents() const;
    // Listens to other windows and to exposures, or stops for kDeafMs.
    void listen(bool on);
    // Another window was shown, moved or raised, maybe above the saver's.
    void comes(::Window window);
    // It went (unmapped or destroyed): what it asked for is void.
    void goes(::Window window);
    // The window itself changed place, size or stacking.
    void ownChange(const XConfigureEvent& event);
    // The screen is now width x height: the window is to cover it all.
    void screenIs(int width, int height);
    // Maps the window back, where it belongs, under its own parent; gives it
    // the focus and takes both grabs. On top again too, when it had to move
    // or raise says so.
    void restore(bool raise);
    void raise();

    Display* x_;
    ::Window window_;
    ::Window root_;
    gdi::Rect place_;  // what the window covers, in root coordinates
    SDL_EventFilter previousFilter_ = nullptr;
    void* previousData_ = nullptr;
    bool holding_ = false;
    ::Window parent_ = 0;    // its parent when the hold began (a window manager's frame, or the root)
    ::Window topmost_ = 0;   // the child of the root that holds it, raised to keep it on top
    long windowEvents_ = 0;  // what SDL's connection asked of each before the hold
    long rootEvents_ = 0;
    int leftInParent_ = 0;   // the top left of place_ in the parent's coordinates
    int topInParent_ = 0;
    // What came since the last restore.
    bool undone_ = false;            // the window was moved or hidden, or a grab ended
    bool restacked_ = false;         // it was restacked, maybe below another window
    std::vector<::Window> comers_;   // windows shown, moved or raised, and not gone since
    bool manyComers_ = false;        // more of them than comers_ keeps
    Uint64 lastRestore_ = 0;
    bool retry_ = false;             // a grab was refused, or the window not mapped yet
    // Window-system events dropped in this frame's time.
    Uint64 newsSince_ = 0;
    unsigned news_ = 0;
    bool deaf_ = false;      // to other windows and exposures, for a flood
    Uint64 deafUntil_ = 0;
};

X11LockKeeper::Keeper::Keeper(Display* x, ::Window window, const gdi::Rect& place)
    : x_(x), window_(window), root_(DefaultRootWindow(x)), place_(place)
{
    comers_.reserve(kComersKept);
    SDL_GetEventFilter(&previousFilter_, &previousData_);
    // Setting a filter drops what SDL has queued: this comes before the
    // program takes any event.
    SDL_SetEventFilter(&Keeper::filter, this);
}

X11LockKeeper::Keeper::~Keeper()
{
    hold(false);
    SDL_SetEventFilter(previousFilter_, previousData_);
}

void X11LockKeeper::Keeper::hold(bool on)
{
    if (on == holding_)
        return;
    undone_ = restacked_ = manyComers_ = retry_ = false;
    comers_.clear();
    if (!on) {
        holding_ = deaf_ = false;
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
        listen(true);
        // Where the window reaches past the saver's picture (the screen grew), it is black.
        XSetWindowBackground(x_, window_, BlackPixel(x_, DefaultScreen(x_)));
    }
    holding_ = true;
    lastRestore_ = SDL_GetTicks64();
    X11ErrorTrap trap(x_);
    restore(true);
}

void X11LockKeeper::Keeper::handle(const SDL_Event& event)
{
    if (!holding_ || event.type != SDL_WINDOWEVENT)
        return;
    // SDL answers some changes itself, after the keeper has seen them (its
    // full-screen handling of a window hidden or moved; letting go of the
    // grabs when it loses the focus): the keeper looks again after SDL.
    switch (event.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_LOST:  // maybe undone by SDL's answer
        undone_ = true;
        break;
    default:  // nothing SDL undoes
        break;
    }
}

std::optional<Uint32> X11LockKeeper::Keeper::settle()
{
    const bool raiseAsked = deaf_ || restacked_ || manyComers_ || !comers_.empty();
    if (!holding_ || (!undone_ && !raiseAsked && !retry_))
        return std::nullopt;
    const Uint64 now = SDL_GetTicks64();
    // A refused grab is asked for again less often than a frame.
    const Uint64 due = lastRestore_ + (undone_ || raiseAsked ? kFrameMs : kRetryMs);
    if (now < due)
        return static_cast<Uint32>(due - now);
    lastRestore_ = now;
    const bool whole = undone_ || retry_;
    undone_ = restacked_ = manyComers_ = retry_ = false;
    comers_.clear();
    // Protocol errors on the way (the window was just unmapped again, say)
    // are noted, not fatal: the next event or retry sets things right.
    X11ErrorTrap trap(x_);
    if (deaf_ && now >= deafUntil_)
        listen(true);
    if (whole)
        restore(raiseAsked);
    else
        raise();
    if (retry_)
        return static_cast<Uint32>(kRetryMs);
    // Deaf, it raises the window each frame, unasked.
    if (deaf_)
        return static_cast<Uint32>(kFrameMs);
    return std::nullopt;
}

void X11LockKeeper::Keeper::countNews()
{
    const Uint64 now = SDL_GetTicks64();
    if (now - newsSince_ >= kFrameMs) {
        news_ = 0;
        newsSince_ = now;
    }
    if (++news_ == kFlood && holding_ && !deaf_) {
        deafUntil_ = now + kDeafMs;
        listen(false);
    }
}

long X11LockKeeper::Keeper::ownEvents() const
{
    // Not the window's property changes: any client may make them at will,
    // SDL reads the window's state back after each, and none matters to a
    // window held in place.
    return (windowEvents_ & ~PropertyChangeMask) | StructureNotifyMask | FocusChangeMask;
}

void X11LockKeeper::Keeper::listen(bool on)
{
    deaf_ = !on;
    // The window's own changes; every window mapped, moved or raised on the
    // screen (not while deaf), and the screen's own size.
    XSelectInput(x_, window_, on ? ownEvents() : ownEvents() & ~ExposureMask);
    XSelectInput(x_, root_, rootEvents_ | StructureNotifyMask | (on ? SubstructureNotifyMask : 0));
}

int X11LockKeeper::Keeper::filter(void* data, SDL_Event* event)
{
    auto* keeper = static_cast<Keeper*>(data);
    const bool news = event->type == SDL_SYSWMEVENT && event->syswm.msg &&
                      event->syswm.msg->subsystem == SDL_SYSWM_X11 && !IsInput(event->syswm.msg->msg.x11.event.type);
    if (!news)
        return keeper->previousFilter_ ? keeper->previousFilter_(keeper->previousData_, event) : 1;
    if (keeper->holding_)
        keeper->note(event->syswm.msg->msg.x11.event);
    keeper->countNews();
    return 0;
}

// Long only as a table is: one case per X event, each a single decision.
void X11LockKeeper::Keeper::note(const XEvent& event)
{
    switch (event.type) {
    case UnmapNotify:  // hidden: the X server has dropped both grabs; or another window went
        if (event.xunmap.event == root_)
            goes(event.xunmap.window);
        else if (event.xunmap.window == window_ && event.xunmap.event == window_)
            undone_ = true;
        break;
    case DestroyNotify:  // another window is gone
        if (event.xdestroywindow.event == root_)
            goes(event.xdestroywindow.window);
        break;
    case ReparentNotify:  // taken into another window
        if (event.xreparent.window == window_ && event.xreparent.event == window_ &&
            event.xreparent.parent != parent_)
            undone_ = true;
        break;
    case ConfigureNotify:  // the screen changed size; the window moved, changed size or was restacked; or another one did, maybe above it
        if (event.xconfigure.window == root_)
            screenIs(event.xconfigure.width, event.xconfigure.height);
        else if (event.xconfigure.window == window_ && event.xconfigure.event == window_)
            ownChange(event.xconfigure);
        else if (event.xconfigure.event == root_ && event.xconfigure.window != topmost_)
            comes(event.xconfigure.window);
        break;
    case MapNotify:  // another window shows, override-redirect ones among them
        if (event.xmap.event == root_ && event.xmap.window != topmost_)
            comes(event.xmap.window);
        break;
    case CirculateNotify:
        if (event.xcirculate.event == root_ && event.xcirculate.window != topmost_)
            comes(event.xcirculate.window);
        break;
    case FocusOut:  // the focus went elsewhere; or a grab ended, maybe as the window went away
        undone_ |= event.xfocus.window == window_ && event.xfocus.mode != NotifyGrab;
        break;
    case FocusIn:  // a grab ended, and the focus came back
        undone_ |= event.xfocus.window == window_ && event.xfocus.mode == NotifyUngrab;
        break;
    case EnterNotify:  // the pointer grab ended, maybe as the window went away
    case LeaveNotify:
        undone_ |= event.xcrossing.window == window_ && event.xcrossing.mode == NotifyUngrab;
        break;
    default:  // nothing that undoes the lock
        break;
    }
}

void X11LockKeeper::Keeper::comes(::Window window)
{
    if (manyComers_ || std::find(comers_.begin(), comers_.end(), window) != comers_.end())
        return;
    if (comers_.size() == kComersKept)
        manyComers_ = true;
    else
        comers_.push_back(window);
}

void X11LockKeeper::Keeper::goes(::Window window)
{
    comers_.erase(std::remove(comers_.begin(), comers_.end(), window), comers_.end());
}

void X11LockKeeper::Keeper::ownChange(const XConfigureEvent& event)
{
    bool inPlace = event.x == leftInParent_ && event.y == topInParent_ && event.width == place_.width() &&
                   event.height == place_.height();
    // In place, it was restacked: maybe below another window. A raise that
    // changes nothing tells nothing, so raising in answer ends there.
    if (inPlace)
        restacked_ = true;
    else
        undone_ = true;
}

void X11LockKeeper::Keeper::screenIs(int width, int height)
{
    gdi::Rect screen{0, 0, width, height};
    if (screen == place_ || screen.empty())
        return;
    place_ = screen;
    undone_ = true;
}

void X11LockKeeper::Keeper::restore(bool raiseAsked)
{
    bool moved = false;
    if (ParentOf(x_, window_) != parent_) {
        XReparentWindow(x_, window_, parent_, 0, 0);
        moved = true;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_, window_, &attributes)) {
        retry_ = true;
        return;
    }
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
    XTranslateCoordinates(x_, root_, parent_, place_.left, place_.top, &left, &top, &child);
    leftInParent_ = left;
    topInParent_ = top;
    if (attributes.x != left || attributes.y != top || attributes.width != place_.width() ||
        attributes.height != place_.height()) {
        XMoveResizeWindow(x_, window_, left, top, static_cast<unsigned>(place_.width()),
                          static_cast<unsigned>(place_.height()));
        moved = true;
    }
    if (moved || raiseAsked)
        raise();
    if (!XGetWindowAttributes(x_, window_, &attributes) || attributes.map_state != IsViewable) {
        retry_ = true;  // a window manager maps it in its own time
        return;
    }
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    // Taken again even when held: after a change of the screen, the server
    // confines the pointer to the whole screen instead of the window.
    bool keyboard = XGrabKeyboard(x_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    bool pointer = XGrabPointer(x_, window_, True, kPointerEvents, GrabModeAsync, GrabModeAsync, window_, None,
                                CurrentTime) == GrabSuccess;
    retry_ = !keyboard || !pointer;
}

void X11LockKeeper::Keeper::raise()
{
    if (topmost_ != window_)
        XRaiseWindow(x_, window_);
    XRaiseWindow(x_, topmost_);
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
    keeper_ = std::make_unique<Keeper>(info.info.x11.display, info.info.x11.window,
                                       gdi::Rect{left, top, left + width, top + height});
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

std::optional<Uint32> X11LockKeeper::settle()
{
    return keeper_ ? keeper_->settle() : std::nullopt;
}

bool X11LockKeeper::deaf() const { return keeper_ && keeper_->deaf(); }

}  // namespace display

#else  // SDL without X11: nothing to keep

namespace display {

class X11LockKeeper::Keeper {};

X11LockKeeper::X11LockKeeper(SDL_Window*) {}
X11LockKeeper::~X11LockKeeper() = default;
void X11LockKeeper::hold(bool) {}
void X11LockKeeper::handle(const SDL_Event&) {}
std::optional<Uint32> X11LockKeeper::settle() { return std::nullopt; }
bool X11LockKeeper::deaf() const { return false; }

}  // namespace display

#endif

#endif  // POCKMARK_HAVE_SDL
