// A detached step runs to its end whatever happens to the program that
// started it, and the program gets the step's result.

#include "child_process.h"

#include "kernel/detached_step.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

using kernel::RunDetached;
using kernel_test::AdoptingOrphans;
using kernel_test::StartChild;
using kernel_test::WaitChild;
using kernel_test::WaitForAllChildren;

TEST(DetachedStep, GivesTheStepsResult)
{
    for (int result : {0, ENOENT, EEXIST, EXDEV}) {
        EXPECT_EQ(RunDetached([result] { return result; }), result);
    }
}

// Two ends of a pipe, closed with it.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe()
    {
        for (int end : ends)
            if (end >= 0)
                close(end);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // The reading end only, for this process.
    void keepReading()
    {
        close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

enum class Target { Caller, CallersGroup, Helper };

struct BlowCase {
    const char* label;
    Target target;
    int signal;
    bool stepEnds;
    int callerResult;  // -1: the caller is killed
};

void PrintTo(const BlowCase& c, std::ostream* out) { *out << c.label; }

class DetachedStepBlows : public ::testing::TestWithParam<BlowCase> {};

TEST_P(DetachedStepBlows, TheStepEndsUnlessItsHelperIsKilled)
{
    const BlowCase& c = GetParam();
    AdoptingOrphans adopting;
    if (!adopting.adopting())
        GTEST_SKIP() << "cannot adopt the processes of killed children here";
    Pipe helperPid;  // the helper says who it is
    Pipe release;    // then waits until the test lets it go on
    Pipe done;       // and says it got to its end
    int caller = StartChild([&] {
        // A group of its own, which the test may kill as a whole.
        setpgid(0, 0);
        return RunDetached([&] {
            pid_t self = getpid();
            char go = 0;
            if (write(helperPid.ends[1], &self, sizeof self) != sizeof self || read(release.ends[0], &go, 1) != 1)
                return EIO;
            return write(done.ends[1], "!", 1) == 1 ? 0 : EIO;
        });
    });
    ASSERT_GT(caller, 0);
    helperPid.keepReading();
    done.keepReading();
    pid_t helper = 0;
    ASSERT_EQ(read(helperPid.ends[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
    ASSERT_GT(helper, 0);

    switch (c.target) {
    case Target::Caller:
        kill(caller, c.signal);
        break;
    case Target::CallersGroup:
        kill(-caller, c.signal);
        break;
    case Target::Helper:
        kill(helper, c.signal);
        break;
    }
    if (c.target != Target::Helper) {
        // The caller is gone before the step goes on.
        EXPECT_EQ(WaitChild(caller), c.callerResult);
    }
    ASSERT_EQ(write(release.ends[1], "go", 1), 1);
    char said = 0;
    EXPECT_EQ(read(done.ends[0], &said, 1) == 1, c.stepEnds);
    if (c.target == Target::Helper) {
        EXPECT_EQ(WaitChild(caller), c.callerResult);
    }
    WaitForAllChildren();
}

const BlowCase kBlowCases[] = {
    {"caller_killed", Target::Caller, SIGKILL, true, -1},
    {"callers_group_killed", Target::CallersGroup, SIGKILL, true, -1},
    {"helper_asked_to_stop", Target::Helper, SIGTERM, true, 0},
    {"helper_interrupted", Target::Helper, SIGINT, true, 0},
    {"helper_hung_up_on", Target::Helper, SIGHUP, true, 0},
    {"helper_killed", Target::Helper, SIGKILL, false, EINTR},
};

INSTANTIATE_TEST_SUITE_P(Cases, DetachedStepBlows, ::testing::ValuesIn(kBlowCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
