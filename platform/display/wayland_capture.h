// The desktop as the outputs show it, copied through the compositor's screen
// copy (zwlr_screencopy_manager_v1) before the saver's surfaces map, so that
// the saver never sees itself.
#pragma once

#include "../gdi/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

class ShmBuffer;
class WaylandConnection;
class WaylandOutput;

// Whether a screen copy in that wl_shm format can be read.
bool CaptureFormatKnown(std::uint32_t format);
// One row of a screen copy in a known format as the screen's pixels.
void ConvertCapturedRow(const std::uint8_t* row, std::uint32_t format, int width, gdi::Pixel* out);

// What the outputs show now, each in its device pixels and the right way up
// whatever the compositor's buffer was, copied into its place on the screen
// (clipped to it). The copies are asked for at once and the compositor makes
// them while the program goes on with its start (the saver's surfaces, which
// have no buffer yet, are not in them).
class DesktopCapture {
public:
    struct Part {
        const WaylandOutput* output;
        gdi::Rect place;  // on the screen
    };
    // Asks for a copy of each output; the requests go with the next roundtrip.
    DesktopCapture(WaylandConnection& connection, const std::vector<Part>& parts);
    ~DesktopCapture();
    DesktopCapture(const DesktopCapture&) = delete;
    DesktopCapture& operator=(const DesktopCapture&) = delete;

    // Once the compositor has said in what buffers it copies (a roundtrip
    // later): hands it the buffers and sends the requests; false with the
    // reason when it cannot be had.
    bool copy(std::string& error);
    // Waits for every copy and puts it in place; false with the reason.
    bool finish(gdi::Surface& screen, std::string& error);
    // After the finish: the copy of that output, when a surface at that
    // place on the screen can show it as it is (copied to that place, in the
    // screen's own format, the right way up, all of it on the screen), so
    // that the first frame need not be drawn; else null.
    std::unique_ptr<ShmBuffer> takeShown(const WaylandOutput& output, const gdi::Rect& place);

private:
    struct Output;
    WaylandConnection& connection_;
    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace display
