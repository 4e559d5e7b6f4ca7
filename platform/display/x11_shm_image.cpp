#include "x11_shm_image.h"

#if defined(POCKMARK_HAVE_X11) && defined(POCKMARK_HAVE_SDL)

#include "x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XShm.h>

#include <poll.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <vector>

namespace display {

namespace {

// Longer than the server ever takes to copy a whole screen.
constexpr std::chrono::milliseconds kLongestCopy{500};

// Reads what the server has sent. While Xlib's queue holds events (those of
// the window's mapping, before SDL first looks), Xlib reads nothing more, and
// a report that came would never be seen: SDL then takes the queue in, and
// reads what came after it.
void ReadWhatCame(Display* display)
{
    if (XQLength(display) > 0)
        SDL_PumpEvents();
    else
        XEventsQueued(display, QueuedAfterReading);
}

}  // namespace

struct X11ShmImage::State {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    std::unique_ptr<X11SharedMemory> memory;
    XShmSegmentInfo segment{};
    int completion = 0;     // the event type of the server's report that a frame was copied
    bool attached = false;  // the server has the memory too
    // The serial of the last frame's final request, whose completion the
    // server reports (an event that SDL passes over, if it reads it first);
    // 0 before the first frame.
    unsigned long lastFrame = 0;
    bool clipped = false;             // the GC holds a clip list
    std::vector<XRectangle> clip;     // kept for its room

    ~State()
    {
        if (attached) {
            XShmDetach(display, &segment);
            SendX11Requests(display);
        }
        if (image) {
            image->data = nullptr;  // the shared memory's, not Xlib's to free
            XDestroyImage(image);
        }
        if (gc)
            XFreeGC(display, gc);
    }
};

namespace {

// Whether the image's pixels are laid out as the screen's: 32-bit words of
// 0x00RRGGBB in this machine's byte order, rows one after the other. A
// window of another depth (one with alpha, say) is shown through SDL, which
// converts.
bool LaidOutAsTheScreen(const XImage& image, int depth, int width)
{
    const int ownOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return depth == 24 && image.bits_per_pixel == 32 && image.byte_order == ownOrder &&
           image.red_mask == 0xFF0000 && image.green_mask == 0x00FF00 && image.blue_mask == 0x0000FF &&
           image.bytes_per_line == width * static_cast<int>(sizeof(gdi::Pixel));
}

}  // namespace

X11ShmImage::X11ShmImage(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11ShmImage::~X11ShmImage() = default;

std::unique_ptr<X11ShmImage> X11ShmImage::ForWindow(void* sdlWindow, int width, int height,
                                                   std::unique_ptr<X11SharedMemory>& memory)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto state = std::make_unique<State>();
    state->display = info.info.x11.display;
    state->window = info.info.x11.window;
    Display* display = state->display;
    if (!XShmQueryExtension(display))
        return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, state->window, &attributes))
        return nullptr;
    state->image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                   nullptr, &state->segment, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    if (!state->image || !LaidOutAsTheScreen(*state->image, attributes.depth, width))
        return nullptr;
    state->gc = XCreateGC(display, state->window, 0, nullptr);
    if (!state->gc)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(state->image->bytes_per_line) * static_cast<std::size_t>(height);
    std::unique_ptr<X11SharedMemory> own;
    X11SharedMemory* shared = memory.get();
    if (!shared || shared->size() < bytes) {
        own = X11SharedMemory::Make(bytes);
        shared = own.get();
    }
    if (!shared)
        return nullptr;
    state->segment.shmid = shared->id();
    state->segment.shmaddr = state->image->data = shared->address();
    state->segment.readOnly = True;
    {
        // A server on another machine cannot reach the memory, and says so.
        X11ErrorTrap trap(display);
        state->attached = XShmAttach(display, &state->segment) && !trap.failed();
    }
    if (!state->attached)
        return nullptr;
    shared->forgetName();
    state->memory = own ? std::move(own) : std::move(memory);
    state->completion = XShmGetEventBase(display) + ShmCompletion;
    return std::unique_ptr<X11ShmImage>(new X11ShmImage(std::move(state)));
}

gdi::Pixel* X11ShmImage::pixels() const { return reinterpret_cast<gdi::Pixel*>(state_->memory->address()); }

void X11ShmImage::show(const std::vector<gdi::Rect>& areas)
{
    State& s = *state_;
    if (areas.empty())
        return;
    // One copy of the box round them all, the clip list holding it to them:
    // the server copies only their pixels, in one request whatever their number.
    gdi::Rect box = areas.front();
    for (const gdi::Rect& r : areas)
        box = box.united(r);
    if (areas.size() == 1) {
        if (s.clipped)
            XSetClipMask(s.display, s.gc, None);
        s.clipped = false;
    } else {
        s.clip.clear();
        for (const gdi::Rect& r : areas)
            s.clip.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                        static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())});
        XSetClipRectangles(s.display, s.gc, 0, 0, s.clip.data(), static_cast<int>(s.clip.size()), Unsorted);
        s.clipped = true;
    }
    s.lastFrame = NextRequest(s.display);
    XShmPutImage(s.display, s.window, s.gc, s.image, box.left, box.top, box.left, box.top,
                 static_cast<unsigned>(box.width()), static_cast<unsigned>(box.height()), True);
    SendX11Requests(s.display);
}

void X11ShmImage::waitUntilTaken()
{
    State& s = *state_;
    auto taken = [&] { return s.lastFrame == 0 || XLastKnownRequestProcessed(s.display) >= s.lastFrame; };
    if (taken())
        return;
    // Whatever the server has said by now, without waiting for more.
    ReadWhatCame(s.display);
    // Else its report of the frame is on the way: it is waited for as it
    // comes, never asked for with a round trip. A server that does not
    // report in time is asked after all.
    const auto until = std::chrono::steady_clock::now() + kLongestCopy;
    while (!taken()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
        const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                            static_cast<long>(left.count() % 1'000'000'000)};
        pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
        if (left.count() <= 0 || (ppoll(&connection, 1, &wait, nullptr) < 0 && errno != EINTR)) {
            XSync(s.display, False);
            return;
        }
        // Input read on the way stays in Xlib's queue, or SDL's, for the program.
        ReadWhatCame(s.display);
    }
}

}  // namespace display

#else  // no X11 or no SDL in this build: SDL's window surface, where there is one

namespace display {

struct X11ShmImage::State {};

X11ShmImage::X11ShmImage(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11ShmImage::~X11ShmImage() = default;
std::unique_ptr<X11ShmImage> X11ShmImage::ForWindow(void*, int, int, std::unique_ptr<X11SharedMemory>&)
{
    return nullptr;
}
gdi::Pixel* X11ShmImage::pixels() const { return nullptr; }
void X11ShmImage::show(const std::vector<gdi::Rect>&) {}
void X11ShmImage::waitUntilTaken() {}

}  // namespace display

#endif
