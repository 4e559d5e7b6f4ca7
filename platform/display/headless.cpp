#include "headless.h"

#include "../gdi/batch.h"
#include "png.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace display {

namespace {

// The last event's time plus the limit, held at the clock's largest value.
DWORD EndTime(const std::vector<ScriptEvent>& events, DWORD limitMs)
{
    std::uint64_t last = events.empty() ? 0 : events.back().time;
    return static_cast<DWORD>(std::min<std::uint64_t>(last + limitMs, std::numeric_limits<DWORD>::max()));
}

}  // namespace

std::string TimeoutMessage(DWORD limitMs)
{
    return "pockmark: the run did not end within " + std::to_string(limitMs) +
           " ms of virtual time after its input; ending with exit code 124";
}

HeadlessBackend::HeadlessBackend(int width, int height, std::vector<ScriptEvent> events, DWORD limitMs,
                                 std::string shotDir, std::function<void()> onTimeout)
    : screen_(std::max(width, 1), std::max(height, 1)),
      events_(std::move(events)),
      endTime_(EndTime(events_, limitMs)),
      shotDir_(std::move(shotDir)),
      onTimeout_(std::move(onTimeout)),
      cursor_(cursorStart())
{
}

CursorPosition HeadlessBackend::cursorStart() const
{
    return CursorPosition{screen_.width() / 2, screen_.height() / 2};
}

void HeadlessBackend::play(const mmsystem::PcmSound& sound) { now_ += sound.durationMs(); }

std::optional<InputEvent> HeadlessBackend::wait(std::optional<DWORD> deadline)
{
    // The clock never goes back: an event or deadline already past comes at once.
    while (next_ < events_.size()) {
        if (deadline && events_[next_].time > *deadline) {
            now_ = std::max(now_, *deadline);
            return std::nullopt;
        }
        now_ = std::max(now_, events_[next_].time);
        InputEvent event = std::move(events_[next_++].event);
        if (event.type != InputEvent::Type::Shot)
            return deliver(std::move(event));
        writeShot(event.part);
    }
    if (deadline && *deadline <= endTime_) {
        now_ = std::max(now_, *deadline);
        return std::nullopt;
    }
    now_ = std::max(now_, endTime_);
    if (onTimeout_)
        onTimeout_();
    return std::nullopt;
}

InputEvent HeadlessBackend::deliver(InputEvent event)
{
    switch (event.type) {
    case InputEvent::Type::MouseMove:  // held on the screen; the cursor follows the mouse
        event.x = std::clamp(event.x, 0, screen_.width() - 1);
        event.y = std::clamp(event.y, 0, screen_.height() - 1);
        cursor_ = CursorPosition{event.x, event.y};
        break;
    case InputEvent::Type::ButtonDown:  // pressed and released where the cursor is
    case InputEvent::Type::ButtonUp:
        event.x = cursor_.x;
        event.y = cursor_.y;
        break;
    default:  // keys and control clicks go as the script gives them
        break;
    }
    return event;
}

void HeadlessBackend::writeShot(const std::string& name)
{
    if (shotDir_.empty()) {
        if (!shotsSkippedNoted_)
            std::fprintf(stderr, "pockmark: no shot folder is set (POCKMARK_SHOT); the script's shots are skipped\n");
        shotsSkippedNoted_ = true;
        return;
    }
    std::error_code ignored;  // a folder that cannot be made shows in the write's error
    std::filesystem::create_directories(shotDir_, ignored);
    std::string error;
    gdi::FlushBatch();
    if (!WritePng((std::filesystem::path(shotDir_) / (name + ".png")).string(), screen_, error))
        std::fprintf(stderr, "pockmark: %s\n", error.c_str());
}

}  // namespace display
