// What a person types into a password field must not end up in a core file
// if the program crashes.
#pragma once

namespace user {

// From now on, for the rest of the process, no core dump is written: the
// process is marked not dumpable and its core size limit is 0. Text already
// typed may linger in freed memory, so there is no way back.
void KeepOutOfCoreDumps();

}  // namespace user
