#ifdef POCKMARK_HAVE_SDL

#include "sdl_desktop_windows.h"

#include "code_page.h"
#include "shown_windows.h"
#include "x11_window_move.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace display {

namespace {

// How long a focus asked for is waited for before focus events about other
// windows count again (a window manager may refuse it).
constexpr std::chrono::milliseconds kFocusAnswer{500};

// Division that rounds toward minus infinity, for points left of or above a window.
int FloorDivide(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

}  // namespace

SdlDesktopWindows::Shown* SdlDesktopWindows::find(HWND handle) const
{
    for (const auto& shown : shown_)
        if (shown->window.handle == handle)
            return shown.get();
    return nullptr;
}

SdlDesktopWindows::Shown* SdlDesktopWindows::findNative(Uint32 windowId) const
{
    SDL_Window* native = SDL_GetWindowFromID(windowId);
    for (const auto& shown : shown_)
        if (native && shown->native.get() == native)
            return shown.get();
    return nullptr;
}

std::unique_ptr<SdlDesktopWindows::Shown> SdlDesktopWindows::make(const TopLevelWindow& window)
{
    auto shown = std::make_unique<Shown>();
    shown->window = window;
    shown->placed = toDesktop(window.rect.left, window.rect.top);
    int width = std::max(1, window.rect.width() * scale_);
    int height = std::max(1, window.rect.height() * scale_);
    // The window's own frame and caption are drawn in it: the window manager adds none.
    shown->native.reset(SDL_CreateWindow(Utf8FromCp1252(window.title).c_str(), shown->placed.x, shown->placed.y, width, height,
                                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN));
    if (!shown->native)
        return nullptr;
    // A dialog stays above its owner, and the window manager knows it as the owner's dialog.
    if (Shown* owner = find(window.owner))
        SDL_SetWindowModalFor(shown->native.get(), owner->native.get());
    SDL_ShowWindow(shown->native.get());
    return shown;
}

void SdlDesktopWindows::place(Shown& shown)
{
    const gdi::Rect& rect = shown.window.rect;
    POINT at = toDesktop(rect.left, rect.top);
    if (at.x != shown.placed.x || at.y != shown.placed.y) {
        shown.placed = at;
        SDL_SetWindowPosition(shown.native.get(), at.x, at.y);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(shown.native.get(), &width, &height);
    if (width != rect.width() * scale_ || height != rect.height() * scale_) {
        SDL_SetWindowSize(shown.native.get(), std::max(1, rect.width() * scale_), std::max(1, rect.height() * scale_));
        shown.whole = true;
    }
}

void SdlDesktopWindows::focus(Shown& shown)
{
    SDL_RaiseWindow(shown.native.get());
    SDL_SetWindowInputFocus(shown.native.get());
    asked_ = shown.window.handle;
    askedAt_ = std::chrono::steady_clock::now();
    focusChanged_ = false;
}

bool SdlDesktopWindows::arrange(const std::vector<TopLevelWindow>& fromTop, HWND active)
{
    bool made = false;
    std::vector<std::unique_ptr<Shown>> gone = Rearrange(
        shown_, fromTop,
        [&](Shown& shown, const TopLevelWindow& window) {
            if (shown.window.title != window.title)
                SDL_SetWindowTitle(shown.native.get(), Utf8FromCp1252(window.title).c_str());
            bool moved = shown.window.rect != window.rect;
            shown.window = window;
            if (moved)
                place(shown);
        },
        [&](const TopLevelWindow& window) {
            std::unique_ptr<Shown> shown = make(window);
            made = made || shown;
            return shown;
        });
    // The windows no longer shown go before the focus moves, so that it is not handed back to them.
    gone.clear();
    if (focused_ && !find(focused_))
        focused_ = 0;
    // The window manager is asked to focus the active window when the program
    // activated another, or when it focused one of these windows that is not
    // the active one (a dialog's owner). Another program's focus is left alone.
    Shown* wanted = find(active);
    bool activated = active != arrangedActive_;
    arrangedActive_ = active;
    if (wanted && active != focused_ && (activated || (focused_ && focusChanged_)))
        focus(*wanted);
    return made;
}

void SdlDesktopWindows::show(const gdi::Surface& screen, const std::vector<gdi::Rect>& changed)
{
    std::vector<gdi::Pixel> row;
    std::vector<SDL_Rect> updated;
    for (const auto& shown : shown_) {
        const gdi::Rect& rect = shown->window.rect;
        SDL_Surface* surface = SDL_GetWindowSurface(shown->native.get());
        if (!surface)
            continue;
        std::vector<gdi::Rect> pieces;
        if (shown->whole)
            pieces.push_back(rect);
        else
            for (const gdi::Rect& area : changed)
                pieces.push_back(area.intersected(rect));
        shown->whole = false;
        updated.clear();
        bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
        for (const gdi::Rect& piece : pieces) {
            gdi::Rect r = piece.intersected(screen.bounds());
            // In the window's own pixels, clipped to its surface.
            gdi::Rect target = gdi::Rect{(r.left - rect.left) * scale_, (r.top - rect.top) * scale_,
                                         (r.right - rect.left) * scale_, (r.bottom - rect.top) * scale_}
                                   .intersected(gdi::Rect{0, 0, surface->w, surface->h});
            if (r.empty() || target.empty())
                continue;
            row.resize(static_cast<std::size_t>(target.width()));
            for (int y = target.top; y < target.bottom; ++y) {
                const gdi::Pixel* source = screen.row(rect.top + y / scale_);
                for (int x = target.left; x < target.right; ++x)
                    row[static_cast<std::size_t>(x - target.left)] = source[rect.left + x / scale_];
                auto* line = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                             static_cast<std::ptrdiff_t>(target.left) * surface->format->BytesPerPixel;
                SDL_ConvertPixels(target.width(), 1, SDL_PIXELFORMAT_RGB888, row.data(),
                                  target.width() * static_cast<int>(sizeof(gdi::Pixel)), surface->format->format, line,
                                  surface->pitch);
            }
            updated.push_back(SDL_Rect{target.left, target.top, target.width(), target.height()});
        }
        if (locked)
            SDL_UnlockSurface(surface);
        if (!updated.empty())
            SDL_UpdateWindowSurfaceRects(shown->native.get(), updated.data(), static_cast<int>(updated.size()));
    }
}

bool SdlDesktopWindows::needsShowing() const
{
    return std::any_of(shown_.begin(), shown_.end(), [](const auto& shown) { return shown->whole; });
}

void SdlDesktopWindows::handle(const SDL_WindowEvent& event)
{
    Shown* shown = findNative(event.windowID);
    if (!shown)
        return;
    HWND handle = shown->window.handle;
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:  // the window lost its contents
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        shown->whole = true;
        break;
    case SDL_WINDOWEVENT_MOVED: {  // by the window manager, unless it is where this program put it
        if (event.data1 == shown->placed.x && event.data2 == shown->placed.y)
            break;
        shown->placed = POINT{static_cast<std::int16_t>(event.data1), static_cast<std::int16_t>(event.data2)};
        int x = FloorDivide(event.data1 - area_.left, scale_);
        int y = FloorDivide(event.data2 - area_.top, scale_);
        // The window is where the platform will put it: the next arrangement does not move it back.
        shown->window.rect = shown->window.rect.translated(x - shown->window.rect.left, y - shown->window.rect.top);
        InputEvent moved{InputEvent::Type::Moved};
        moved.window = handle;
        moved.x = x;
        moved.y = y;
        events_.push_back(moved);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        focused_ = handle;
        focusChanged_ = true;
        // While a window asked for is awaited, focus that lands elsewhere is the old state catching up.
        bool awaited = asked_ && std::chrono::steady_clock::now() - askedAt_ < kFocusAnswer;
        if (awaited && asked_ != handle)
            break;
        asked_ = 0;
        InputEvent activated{InputEvent::Type::Activated};
        activated.window = handle;
        events_.push_back(activated);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The program stays active while another one has the focus: a window
        // manager's own grabs (a move) take the focus away and give it back
        // without always saying so.
        if (focused_ == handle)
            focused_ = 0;
        break;
    case SDL_WINDOWEVENT_CLOSE: {  // the window manager's close: as Close on the window's system menu
        InputEvent close{InputEvent::Type::CloseRequest};
        close.window = handle;
        events_.push_back(close);
        break;
    }
    default:  // showing, hiding and the pointer coming and going change nothing here
        break;
    }
}

std::optional<InputEvent> SdlDesktopWindows::next()
{
    if (events_.empty())
        return std::nullopt;
    InputEvent event = events_.front();
    events_.pop_front();
    return event;
}

void SdlDesktopWindows::pointer(const SDL_Event& event)
{
    // Farther than this from the press, in the window's pixels, the press is a drag.
    const int slop = 3 * scale_;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        captionPress_.reset();
        if (const Shown* shown = findNative(event.button.windowID); shown && event.button.button == SDL_BUTTON_LEFT &&
            shown->window.caption.contains(FloorDivide(event.button.x, scale_), FloorDivide(event.button.y, scale_)))
        {
            int rootX = 0;
            int rootY = 0;
            SDL_GetGlobalMouseState(&rootX, &rootY);
            captionPress_ = CaptionPress{event.button.windowID, event.button.x, event.button.y, rootX, rootY};
        }
        break;
    case SDL_MOUSEBUTTONUP:
        captionPress_.reset();
        break;
    case SDL_MOUSEMOTION:
        if (captionPress_ && event.motion.windowID == captionPress_->windowId &&
            (std::abs(event.motion.x - captionPress_->x) > slop || std::abs(event.motion.y - captionPress_->y) > slop)) {
            const Shown* shown = findNative(captionPress_->windowId);
            CaptionPress press = *std::exchange(captionPress_, std::nullopt);
            if (!shown)
                break;
            StartWindowManagerMove(shown->native.get(), press.rootX, press.rootY);
        }
        break;
    default:  // the wheel and the like
        break;
    }
}

void SdlDesktopWindows::moveFromKeyboard(HWND handle)
{
    if (Shown* shown = find(handle))
        StartWindowManagerKeyboardMove(shown->native.get());
}

std::optional<POINT> SdlDesktopWindows::toScreen(Uint32 windowId, int x, int y) const
{
    const Shown* shown = findNative(windowId);
    if (!shown)
        return std::nullopt;
    return POINT{static_cast<std::int16_t>(shown->window.rect.left + FloorDivide(x, scale_)),
                 static_cast<std::int16_t>(shown->window.rect.top + FloorDivide(y, scale_))};
}

}  // namespace display

#endif  // POCKMARK_HAVE_SDL
