// Where each Wayland output's part of the saver's screen lies. The screen is
// the union of the outputs' logical layout, one saver pixel per device
// pixel: every logical position is multiplied by the largest output scale,
// and each output spans its logical size times its own scale, so that a
// scale-2 output gets a buffer at its full resolution.
#pragma once

#include "../gdi/surface.h"

#include <vector>

namespace display {

// An output as the compositor lays it out.
struct OutputPlace {
    gdi::Rect logical;  // in the compositor's logical coordinates
    int scale = 1;
};

class ScreenLayout {
public:
    // The layout of the outputs present at the start; outputs with no area are left out.
    explicit ScreenLayout(const std::vector<OutputPlace>& outputs);

    // The output's part of the screen (it may lie partly or wholly outside
    // the screen, for an output that came later).
    gdi::Rect place(const OutputPlace& output) const;
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }

private:
    int left_ = 0;
    int top_ = 0;
    int factor_ = 1;
    gdi::Rect bounds_;
};

}  // namespace display
