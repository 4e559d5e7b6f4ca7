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

// While it lives, the test process adopts what its children leave running
// when they end (PR_SET_CHILD_SUBREAPER), so that it can wait for those too.
class AdoptingOrphans {
public:
    AdoptingOrphans();
    ~AdoptingOrphans();
    AdoptingOrphans(const AdoptingOrphans&) = delete;
    AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;

    // False when the system does not let it adopt them.
    bool adopting() const { return adopting_; }

private:
    int before_ = 0;
    bool adopting_ = false;
};

// Waits until every child of the test process, adopted ones too, has ended.
void WaitForAllChildren();

}  // namespace kernel_test
