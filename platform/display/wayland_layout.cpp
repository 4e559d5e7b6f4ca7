/*
 * Maps the outputs' logical rectangles onto one screen in device pixels: the constructor settles
 * the origin and factor, and place() applies them to any output.
 */
#include "wayland_layout.h"

#include <algorithm>
#include <climits>

namespace display {

ScreenLayout::ScreenLayout(const std::vector<OutputPlace>& outputs)
{
    left_ = INT_MAX;
    top_ = INT_MAX;
    for (const OutputPlace& output : outputs) {
        if (output.logical.empty())
            continue;
        left_ = std::min(left_, output.logical.left);
        top_ = std::min(top_, output.logical.top);
        factor_ = std::max(factor_, output.scale);
    }
    if (left_ == INT_MAX) {
        left_ = 0;
        top_ = 0;
        return;
    }
    // This takes a second pass because place() needs the final left_, top_ and factor_.
    for (const OutputPlace& output : outputs)
        if (!output.logical.empty())
            bounds_ = bounds_.empty() ? place(output) : bounds_.united(place(output));
}

gdi::Rect ScreenLayout::place(const OutputPlace& output) const
{
    int scale = std::max(output.scale, 1);
    // Positions use the common factor, sizes the output's own scale: with left_ 0 and factor_ 2, a
    // scale-1 output at logical 1920 starts at 3840 and keeps its width.
    int left = (output.logical.left - left_) * factor_;
    int top = (output.logical.top - top_) * factor_;
    return gdi::Rect{left, top, left + output.logical.width() * scale, top + output.logical.height() * scale};
}

}  // namespace display
