// Waiting on what a test needs (a window, a pixel, a line of the trace, a
// process's end) instead of sleeping a fixed time. The condition is tried
// again every few milliseconds until it holds or the deadline passes; the
// deadline only bounds a failure, and a test that passes never reaches it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

// Long enough for a machine under full load: a wait that ends here has failed.
inline constexpr std::chrono::milliseconds kWaitDeadline{20000};

// Whether ready() held before the deadline; it is tried at least once.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline = kWaitDeadline);

// What read() gives once accept() holds for it, or its last value at the deadline.
template <class Read, class Accept>
auto WaitFor(Read read, Accept accept, std::chrono::milliseconds deadline = kWaitDeadline)
{
    std::optional<decltype(read())> value;
    WaitUntil(
        [&] {
            value.emplace(read());
            return accept(*value);
        },
        deadline);
    return std::move(*value);
}

// The exit code of child pid (128 plus the signal when one ended it) once it
// has ended, and is reaped; nothing when it still runs at the deadline.
std::optional<int> ExitWithin(pid_t pid, std::chrono::milliseconds deadline);
