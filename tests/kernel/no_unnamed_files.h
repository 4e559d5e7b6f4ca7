// Makes this process's file systems look like those without unnamed files:
// an open with O_TMPFILE fails with EOPNOTSUPP, as it does there. It cannot
// be undone, so it is for a child process.
#pragma once

namespace kernel_test {

// False when the system does not allow it (no seccomp filters).
bool RefuseUnnamedFiles();

}  // namespace kernel_test
