#pragma once
// The windows a backend shows on the user's desktop for the program's
// top-level windows, matched to them by handle at each arrangement.

#include <algorithm>
#include <memory>
#include <vector>

#include "backend.h"

namespace display {

// Takes the windows shown before out of `before` for those in `fromTop`
// (topmost first) and returns them, topmost first. From the bottom up, so
// that an owner is there before the dialogs it owns: `keep(shown, window)`
// brings a kept one up to date before it takes the window's new state,
// `make(window)` shows a new one (null when it cannot be shown). What is no
// longer shown stays in `before`, topmost first, for the caller to let go.
template <typename Shown, typename Keep, typename Make>
std::vector<std::unique_ptr<Shown>> Rearranged(std::vector<std::unique_ptr<Shown>>& before,
                                               const std::vector<TopLevelWindow>& fromTop, Keep keep, Make make)
{
    std::vector<std::unique_ptr<Shown>> now;
    for (auto window = fromTop.rbegin(); window != fromTop.rend(); ++window) {
        auto kept = std::find_if(before.begin(), before.end(),
                                 [&](const auto& shown) { return shown->window.handle == window->handle; });
        std::unique_ptr<Shown> shown;
        if (kept != before.end()) {
            shown = std::move(*kept);
            before.erase(kept);
            keep(*shown, *window);
        } else if (!(shown = make(*window))) {
            continue;
        }
        now.insert(now.begin(), std::move(shown));
    }
    return now;
}

}  // namespace display
