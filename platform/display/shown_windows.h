#pragma once
// The windows a backend shows on the user's desktop for the program's
// top-level windows, matched to them by handle at each arrangement.

#include <algorithm>
#include <memory>
#include <vector>

#include "backend.h"

namespace display {

// Rebuilds `shown` (topmost first) for the windows of `fromTop` (topmost
// first), keeping those shown before by handle. It goes from the bottom up
// and fills `shown` as it goes, so that an owner is in it before `make` is
// called for the dialogs it owns: `keep(shown, window)` brings a kept one
// up to date before it takes the window's new state, `make(window)` shows a
// new one (null when it cannot be shown). Returns what is no longer shown,
// topmost first, for the caller to let go.
template <typename Shown, typename Keep, typename Make>
std::vector<std::unique_ptr<Shown>> Rearrange(std::vector<std::unique_ptr<Shown>>& shown,
                                              const std::vector<TopLevelWindow>& fromTop, Keep keep, Make make)
{
    std::vector<std::unique_ptr<Shown>> before = std::move(shown);
    shown.clear();
    for (auto window = fromTop.rbegin(); window != fromTop.rend(); ++window) {
        auto kept = std::find_if(before.begin(), before.end(),
                                 [&](const auto& old) { return old->window.handle == window->handle; });
        std::unique_ptr<Shown> one;
        if (kept != before.end()) {
            one = std::move(*kept);
            before.erase(kept);
            keep(*one, *window);
        } else if (!(one = make(*window))) {
            continue;
        }
        shown.insert(shown.begin(), std::move(one));
    }
    return before;
}

}  // namespace display
