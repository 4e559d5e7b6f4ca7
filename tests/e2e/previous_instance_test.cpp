// Which copies of the program see each other as the previous instance: a
// second saver on the same display gives way, but an open configuration
// dialog never keeps the saver (and so the lock) from starting, and savers
// on different displays, headless runs among them, never meet.
#include <gtest/gtest.h>

#include "password/password.h"
#include "support/program.h"
#include "support/wait.h"
#include "trace_calls.h"

#if defined(POCKMARK_HAVE_X11)
#include "support/x_intruder.h"
#include "support/x_server.h"
#endif

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool MadeTheSaverWindow(const std::vector<TimedCall>& calls)
{
    return !CallsNamed(calls, "CreateWindowEx", ArgIs(1, "\"WindowsScreenSaverClass\"")).empty();
}

// True once the run's trace holds text; false at the wait's deadline.
bool TraceShows(const Program& program, int run, const std::string& text)
{
    const std::string name = "run" + std::to_string(run) + "/trace.txt";
    return WaitUntil([&] { return program.readFile(name).find(text) != std::string::npos; });
}

// A named pipe where a headless copy writes a screenshot: the copy waits in
// that write, alive and holding its place, until the test reads the pipe.
class HeldShot {
public:
    explicit HeldShot(const std::string& path) : path_(path) { made_ = mkfifo(path.c_str(), 0600) == 0; }
    ~HeldShot() { std::filesystem::remove(path_); }
    HeldShot(const HeldShot&) = delete;
    HeldShot& operator=(const HeldShot&) = delete;

    bool made() const { return made_; }

    // Reads the shot to its end, which lets the writer go on; false when no
    // writer came and went within the time.
    bool release(std::chrono::seconds within)
    {
        int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const auto giveUp = std::chrono::steady_clock::now() + within;
        bool got = false, ended = false;
        char buffer[4096];
        while (!ended && std::chrono::steady_clock::now() < giveUp) {
            pollfd waiting{fd, POLLIN, 0};
            poll(&waiting, 1, 50);
            ssize_t n = read(fd, buffer, sizeof buffer);
            got = got || n > 0;
            ended = got && n == 0;
        }
        close(fd);
        return ended;
    }

private:
    std::string path_;
    bool made_ = false;
};

TEST(PreviousInstance, TwoHeadlessSaversAtOnceBothRun)
{
    Program program;
    std::filesystem::create_directories(program.folder() + "/run1/shots");
    HeldShot hold(program.folder() + "/run1/shots/hold.png");
    ASSERT_TRUE(hold.made());
    const int first = program.start("/s", "500 shot hold\n600 key A\n");
    ASSERT_TRUE(TraceShows(program, 1, "CreateWindowEx("));

    // The first is alive, waiting in its shot, while the second runs whole.
    ProgramRun second = program.run("/s", "100 key A\n");
    const bool released = hold.release(std::chrono::seconds(10));
    EXPECT_EQ(program.wait(first), 0);
    ASSERT_TRUE(released);

    EXPECT_EQ(second.exitCode, 0) << second.errors;
    const std::vector<TimedCall> calls = TimedCalls(second.trace);
    EXPECT_TRUE(MadeTheSaverWindow(calls));
    EXPECT_FALSE(CallsNamed(calls, "GetMessage").empty());
}

#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// Copies of the program on the test X server, which this test holds alone.
// Whatever still runs at the end is ended with the Program.
class OnOneDisplay : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        program_.onRealDisplay();
    }

    Program program_;
};

TEST_F(OnOneDisplay, ASecondSaverExitsWithZeroAtOnceWithoutAWindow)
{
    const int first = program_.start("/s", "");
    ASSERT_TRUE(TraceShows(program_, 1, "\"WindowsScreenSaverClass\""));

    // The same display named with its screen is the same display.
    program_.env("DISPLAY", std::string(DisplayString(x_.get())) + ".0");
    ProgramRun second = program_.run("/s", "");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    const std::vector<TimedCall> calls = TimedCalls(second.trace);
    EXPECT_TRUE(CallsNamed(calls, "CreateWindowEx").empty());
    EXPECT_TRUE(CallsNamed(calls, "RegisterClass").empty());
    EXPECT_TRUE(CallsNamed(calls, "GetMessage").empty()) << "no message loop";
    // The filter was made and undone all the same.
    EXPECT_EQ(CallsNamed(calls, "SetWindowsHook").size(), 1u);
    EXPECT_EQ(CallsNamed(calls, "UnhookWindowsHook").size(), 1u);

    EXPECT_TRUE(program_.runs(first)) << "the first saver ended";
}

TEST_F(OnOneDisplay, ASaverStartsAndLocksWhileTheConfigurationDialogIsOpen)
{
    char stored[21] = "secret";
    NormalizePassword(stored);
    program_.ini(std::string("[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=") + stored + "\n");
    const int dialog = program_.start("/c", "");
    ASSERT_TRUE(ShownWindowOfProcess(x_.get(), dialog)) << "the configuration dialog did not show";

    const int saver = program_.start("/s", "");
    ASSERT_TRUE(TraceShows(program_, 2, "\"WindowsScreenSaverClass\""));
    // Locked: the saver holds the keyboard and the pointer, and goes on.
    EXPECT_TRUE(GrabbedElsewhere(x_.get())) << "the saver does not hold the input";
    EXPECT_TRUE(program_.runs(saver)) << "the saver ended with a dialog open";
    // The dialog runs beside it.
    EXPECT_TRUE(program_.runs(dialog)) << "the dialog ended";
}

#endif

}  // namespace
