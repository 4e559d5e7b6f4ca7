// A password field means a typed password lives in the process: from then on
// a crash may leave no core file.
#include "support/session.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The process's core dump state as one line on standard error.
void SayCoreDumps(const char* when)
{
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    std::fprintf(stderr, "%s: dumpable %d, core limit %s\n", when, prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                 core.rlim_cur == 0 && core.rlim_max == 0 ? "0" : "above 0");
}

TEST(CoreDumps, APasswordFieldTurnsThemOffForTheRestOfTheProcess)
{
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 1 || core.rlim_max == 0)
        GTEST_SKIP() << "this process may not write core files to begin with";
    // In a child of its own, so that the test program itself keeps its core files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessSession session;
            HWND plain = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 14, session.window(), 1, 0,
                                      nullptr);
            SayCoreDumps("plain field");
            HWND password = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 0, 20, 80, 14,
                                         session.window(), 2, 0, nullptr);
            SayCoreDumps("password field");
            DestroyWindow(password);
            DestroyWindow(plain);
            SayCoreDumps("field gone");
            std::fflush(stderr);
            std::_Exit(plain && password ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "^plain field: dumpable 1, core limit above 0\n"
        "password field: dumpable 0, core limit 0\n"
        "field gone: dumpable 0, core limit 0\n$");
}

}  // namespace
