// The headless display (POCKMARK_DISPLAY=headless:WxH): a screen in memory,
// virtual time, input from a script, screenshots as PNG files, silent sound.
//
// Time moves only when the program waits or plays a sound: a wait jumps to
// the next scripted event or to the deadline, whichever comes first, so a
// run is fast and the same every time. Once the script has run out, the run
// has `limit` ms more of virtual time to end; after that onTimeout is called.
#pragma once

#include "backend.h"
#include "input_script.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace display {

// How long a headless run may go on after its script, unless POCKMARK_LIMIT_MS says otherwise.
constexpr DWORD kDefaultLimitMs = 60000;

// What a run that timed out says on standard error before it exits with 124.
std::string TimeoutMessage(DWORD limitMs);

struct CursorPosition {
    int x = 0;
    int y = 0;
    bool operator==(const CursorPosition&) const = default;
};

class HeadlessBackend final : public Backend {
public:
    // A screen of width x height (at least 1 x 1) that the caller fills with
    // the desktop picture, and the script's events in time order, as
    // ParseInputScript gives them. Shots go to shotDir; when it is empty
    // they are skipped, with one note on standard error. onTimeout is
    // expected to end the program; if it returns, the wait that called it
    // returns nothing.
    HeadlessBackend(int width, int height, std::vector<ScriptEvent> events, DWORD limitMs, std::string shotDir,
                    std::function<void()> onTimeout);

    gdi::Surface& surface() override { return screen_; }
    // Nothing is shown, so nothing is paced.
    void damage(const gdi::Rect&) override {}
    bool batchesBlits() const override { return true; }

    DWORD now() const override { return now_; }

    // The sound takes its time: the clock moves on by its length.
    void play(const mmsystem::PcmSound& sound) override;
    void stop() override {}

    std::optional<InputEvent> wait(std::optional<DWORD> deadline) override;

    void warpCursor(int x, int y) override { cursor_ = CursorPosition{x, y}; }
    void showCursor(bool shown) override { cursorShown_ = shown; }
    void grabInput(bool grab) override { inputGrabbed_ = grab; }
    // Silent: only counted.
    void beep() override { ++beeps_; }

    // The centre of the screen, where the cursor is before anything moves it.
    CursorPosition cursorStart() const;
    CursorPosition cursor() const { return cursor_; }
    bool cursorShown() const { return cursorShown_; }
    bool inputGrabbed() const { return inputGrabbed_; }
    int beeps() const { return beeps_; }
    // The moment the run times out: the last event's time (or 0) plus the limit.
    DWORD endTime() const { return endTime_; }

private:
    // The event as the program gets it: mouse positions held on the screen,
    // buttons at the cursor.
    InputEvent deliver(InputEvent event);
    void writeShot(const std::string& name);

    gdi::Surface screen_;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    DWORD now_ = 0;
    DWORD endTime_ = 0;
    std::string shotDir_;
    bool shotsSkippedNoted_ = false;
    std::function<void()> onTimeout_;
    CursorPosition cursor_;
    bool cursorShown_ = true;
    bool inputGrabbed_ = false;
    int beeps_ = 0;
};

}  // namespace display
