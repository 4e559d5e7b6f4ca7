// The relay trace of a run of the real program, taken apart: when each call
// began and what it was, and the calls picked out by name.
#pragma once

#include "saver/traced_call.h"

#include <functional>
#include <string>
#include <vector>

struct TimedCall {
    long time;  // virtual milliseconds since start-up when the call began
    TracedCall call;
};

// "T Name(args) = result" lines; a line without a time is skipped.
inline std::vector<TimedCall> TimedCalls(const std::vector<std::string>& lines)
{
    std::vector<TimedCall> calls;
    for (const std::string& line : lines) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0)
            continue;
        calls.push_back(TimedCall{std::stol(line.substr(0, blank)), ParseTracedCall(line.substr(blank + 1))});
    }
    return calls;
}

using CallTest = std::function<bool(const TracedCall&)>;

// The calls of that name, and of those only the ones the test accepts.
inline std::vector<TimedCall> CallsNamed(const std::vector<TimedCall>& calls, const std::string& name,
                                         const CallTest& accept = {})
{
    std::vector<TimedCall> picked;
    for (const TimedCall& timed : calls)
        if (timed.call.name == name && (!accept || accept(timed.call)))
            picked.push_back(timed);
    return picked;
}

inline std::vector<long> TimesOf(const std::vector<TimedCall>& calls)
{
    std::vector<long> times;
    for (const TimedCall& timed : calls)
        times.push_back(timed.time);
    return times;
}

// A test of the argument at that place.
inline CallTest ArgIs(std::size_t index, const std::string& value)
{
    return [index, value](const TracedCall& call) { return call.args.size() > index && call.args[index] == value; };
}

// The dialogs of that resource number that the saver opened.
inline std::vector<TimedCall> DialogsOpened(const std::vector<TimedCall>& calls, int dialog)
{
    return CallsNamed(calls, "DialogBox", ArgIs(1, std::to_string(dialog)));
}

// The close requests the saver window posted to itself (WM_CLOSE, 0, 0).
inline std::vector<TimedCall> CloseRequests(const std::vector<TimedCall>& calls)
{
    return CallsNamed(calls, "PostMessage",
                      [](const TracedCall& c) { return c.args.size() == 4 && c.args[1] == "16" && c.args[2] == "0"; });
}
