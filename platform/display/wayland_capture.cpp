/*
 * Has the compositor copy each output into shared memory, then writes those copies as pixels into
 * one surface. The constructor sends the capture requests, copy() gives each frame a buffer of the
 * kind it was offered, and finish() waits for the results and converts them row by row. The
 * listener callbacks do no copying themselves: they record the compositor's answers in a Capture
 * for those methods to read. After finish(), takeShown() can hand over a buffer that is usable
 * unchanged.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_capture.h"

#include "wayland_connection.h"
#include "wayland_shm.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace display {

namespace {

// How long a compositor may take to copy one output before the copy is given up.
constexpr std::chrono::milliseconds kCaptureTimeout{3000};

// The size and stride belong to the chosen format and mean nothing until it is set. Either ready
// or failed ends the wait in finish().
struct Capture {
    std::optional<std::uint32_t> format;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool described = false;  // every buffer kind has been offered
    bool yInverted = false;
    bool ready = false;
    bool failed = false;
};

const zwlr_screencopy_frame_v1_listener kFrameListener{
    // buffer: a shared-memory kind the frame can be copied into; the first readable one is taken
    [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
       std::uint32_t stride) {
        auto* capture = static_cast<Capture*>(data);
        // The first readable offer wins, so a later one cannot change the size or stride under a
        // format already chosen.
        if (capture->format || !CaptureFormatKnown(format))
            return;
        capture->format = format;
        capture->width = static_cast<int>(width);
        capture->height = static_cast<int>(height);
        capture->stride = static_cast<int>(stride);
    },
    // flags
    [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
        static_cast<Capture*>(data)->yInverted = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    },
    // ready
    [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
        static_cast<Capture*>(data)->ready = true;
    },
    // failed
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Capture*>(data)->failed = true; },
    // damage: a whole copy is asked for
    [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    // linux_dmabuf: only shared memory is read
    [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {},
    // buffer_done
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Capture*>(data)->described = true; },
};

}  // namespace

bool CaptureFormatKnown(std::uint32_t format)
{
    // A format accepted here also needs its own case in ConvertCapturedRow, which otherwise paints
    // the row black, and the right pixel size in finish(), which assumes 4 bytes for all but the
    // two 888 formats.
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_RGB888:
    case WL_SHM_FORMAT_BGR888:
        return true;
    default:  // others are not offered by the compositors this display knows
        return false;
    }
}

void ConvertCapturedRow(const std::uint8_t* row, std::uint32_t format, int width, gdi::Pixel* out)
{
    // wl_shm formats name the channels of a little-endian word from its top down.
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888: {  // bytes B G R X: the screen's own word, less its top byte (in one pass)
        const auto* words = reinterpret_cast<const std::uint32_t*>(row);
        // The bytes 30 20 10 FF read as 0xFF102030 and come out as 0x102030.
        for (int x = 0; x < width; ++x)
            out[x] = words[x] & 0xFFFFFFu;
        break;
    }
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:  // bytes R G B X
        for (int x = 0; x < width; ++x)
            out[x] = gdi::MakePixel(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
        break;
    case WL_SHM_FORMAT_RGB888:  // bytes B G R
        for (int x = 0; x < width; ++x)
            out[x] = gdi::MakePixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
    case WL_SHM_FORMAT_BGR888:  // bytes R G B
        for (int x = 0; x < width; ++x)
            out[x] = gdi::MakePixel(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        break;
    default:  // not a known format: black
        std::fill(out, out + width, gdi::Pixel{0});
        break;
    }
}

// Held by pointer in outputs_, because the listener keeps the address of capture, which must not
// change as the vector grows.
struct DesktopCapture::Output {
    const WaylandOutput* output;
    Capture capture;
    gdi::Rect place;
    bool onScreen = false;  // the whole copy lies on the screen
    WaylandPtr<zwlr_screencopy_frame_v1> frame;
    std::unique_ptr<ShmBuffer> buffer;
};

DesktopCapture::DesktopCapture(WaylandConnection& connection, const std::vector<Part>& parts) : connection_(connection)
{
    for (const Part& part : parts) {
        auto output = std::make_unique<Output>();
        output->output = part.output;
        output->place = part.place;
        // The 0 asks for the picture without the mouse cursor.
        output->frame.reset(zwlr_screencopy_manager_v1_capture_output(connection.screencopy(), 0, part.output->output()));
        zwlr_screencopy_frame_v1_add_listener(output->frame.get(), &kFrameListener, &output->capture);
        outputs_.push_back(std::move(output));
    }
}

DesktopCapture::~DesktopCapture() = default;

bool DesktopCapture::copy(std::string& error)
{
    for (auto& output : outputs_) {
        const Capture& capture = output->capture;
        if (!capture.format) {
            error = "the compositor offers the screen copy in no format the saver reads";
            return false;
        }
        // Size, stride and format are passed on as offered, since the protocol demands a matching
        // buffer. The output keeps the buffer because the compositor writes into it after this
        // call has returned.
        output->buffer = ShmBuffer::Make(connection_.shm(), capture.width, capture.height, capture.stride,
                                         *capture.format, error);
        if (!output->buffer)
            return false;
        zwlr_screencopy_frame_v1_copy(output->frame.get(), output->buffer->buffer());
    }
    if (!connection_.flush()) {
        error = "the Wayland compositor closed the connection";
        return false;
    }
    return true;
}

bool DesktopCapture::finish(gdi::Surface& screen, std::string& error)
{
    // One deadline covers all the outputs together: if 1200 of the 3000 ms are gone, the next
    // dispatch may wait 1800 at most.
    auto giveUp = std::chrono::steady_clock::now() + kCaptureTimeout;
    auto pending = [this] {
        return std::any_of(outputs_.begin(), outputs_.end(),
                           [](const auto& output) { return !output->capture.ready && !output->capture.failed; });
    };
    while (pending()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the compositor did not copy the screen within " + std::to_string(kCaptureTimeout.count()) + " ms";
            return false;
        }
        // True can also mean a timeout or an interrupted wait, so the loop tests pending() and the
        // deadline again.
        if (!connection_.dispatch(static_cast<int>(left.count()))) {
            error = "the Wayland compositor closed the connection";
            return false;
        }
    }
    for (const auto& output : outputs_) {
        const Capture& capture = output->capture;
        if (capture.failed) {
            error = "the compositor refused to copy the screen";
            return false;
        }
        // Rows the right way up, each straight into its place on the screen.
        const gdi::Rect& place = output->place;
        // The copy at its own size, moved to its place. A 1920 by 1080 copy placed at 1920,0
        // reaches 3840,1080; on a screen 3000 wide, common stops at 3000 and onScreen becomes
        // false.
        gdi::Rect copied = gdi::Rect{0, 0, capture.width, capture.height}.translated(place.left, place.top);
        gdi::Rect common = place.intersected(screen.bounds()).intersected(copied);
        output->onScreen = common == copied;
        int bytesPerPixel = *capture.format == WL_SHM_FORMAT_RGB888 || *capture.format == WL_SHM_FORMAT_BGR888 ? 3 : 4;
        for (int y = common.top; y < common.bottom; ++y) {
            int row = y - place.top;
            // An inverted buffer starts with the bottom row: at a height of 1080, row 0 is read
            // from buffer row 1079.
            int from = capture.yInverted ? capture.height - 1 - row : row;
            // Rows are a stride apart, which may be more than their pixels take. The last term
            // skips pixels cut off on the left: a place starting at -10 on a screen starting at 0
            // skips 10 pixels, or 40 bytes at 4 bytes each.
            const std::uint8_t* bytes = output->buffer->bytes() + static_cast<std::size_t>(from) * capture.stride +
                                        static_cast<std::size_t>(common.left - place.left) * bytesPerPixel;
            ConvertCapturedRow(bytes, *capture.format, common.width(), screen.row(y) + common.left);
        }
    }
    return true;
}

std::unique_ptr<ShmBuffer> DesktopCapture::takeShown(const WaylandOutput& output, const gdi::Rect& place)
{
    // Call after finish(), which sets onScreen and reads the buffer itself. The buffer moves to
    // the caller, so asking again for the same output gives null. ARGB copies are refused, though
    // their colours sit in the same bytes, because a surface showing one would apply its alpha.
    for (auto& copy : outputs_)
        if (copy->output == &output && copy->place == place && copy->onScreen && copy->capture.ready && !copy->capture.yInverted &&
            copy->capture.format == WL_SHM_FORMAT_XRGB8888)
            return std::move(copy->buffer);
    return nullptr;
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
