// A short step of system calls that a kill of the program cannot cut in two:
// it runs in a helper process, which the program's death does not end. The
// helper starts with every signal blocked that can be, in a session of its
// own, so that neither a signal to the program nor one to its process group
// reaches it. It holds the program's open descriptors, and with them its
// flocks, until the step is done.
#pragma once

#include <functional>

namespace kernel {

// The step's result (0, or an errno value), or the errno of why no helper
// could run it or tell its result; EINTR when the helper was killed. The
// helper shares the program's memory while the program's other threads run
// on, so the step may only make system calls: no allocation, no locks.
int RunDetached(const std::function<int()>& step);

}  // namespace kernel
