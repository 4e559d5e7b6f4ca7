// Where the password prompt stood in a run, from the trace, and whether two
// screenshots agree there.
#pragma once

#include "gdi/surface.h"
#include "trace_calls.h"

#include <string>
#include <vector>

// Where the prompt was moved to, from its MoveWindow in the trace.
inline gdi::Rect PromptRect(const std::vector<TimedCall>& calls)
{
    std::vector<TimedCall> moves = CallsNamed(calls, "MoveWindow");
    if (moves.empty())
        return gdi::Rect{};
    const std::vector<std::string>& a = moves.front().call.args;
    const int x = std::stoi(a[1]), y = std::stoi(a[2]);
    return gdi::Rect{x, y, x + std::stoi(a[3]), y + std::stoi(a[4])};
}

// The two pictures have the same pixels over the part of rect on the screen,
// and that part is not empty.
inline bool SameInside(const gdi::Surface& a, const gdi::Surface& b, const gdi::Rect& rect)
{
    const gdi::Rect r = rect.intersected(a.bounds());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return !r.empty();
}
