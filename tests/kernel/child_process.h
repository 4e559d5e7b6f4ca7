// Runs part of a test in a child process (fork), for what must not touch the
// test process itself: other users, resource limits, racing writers.
#pragma once

#include <functional>

namespace kernel_test {

// Starts body in a child, which ends with body's result as its exit code.
int StartChild(const std::function<int()>& body);
// Waits for the child: its exit code, or -1 when it did not exit normally.
int WaitChild(int pid);

inline int RunInChild(const std::function<int()>& body) { return WaitChild(StartChild(body)); }

}  // namespace kernel_test
