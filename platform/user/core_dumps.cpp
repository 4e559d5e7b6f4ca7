#include "core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace user {

void KeepOutOfCoreDumps()
{
    // Not dumpable covers a core_pattern pipe too; the limit covers a system
    // that dumps even such processes (suid_dumpable 2).
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

}  // namespace user
