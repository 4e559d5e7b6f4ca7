// The locked saver under storms of another client's window traffic, each on
// an X server of its own: keys still reach the password prompt at once, the
// right password still unlocks, and the saver's processor time and memory
// stay bounded during the storm and fall back within a second after it.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/x11_desktop_grab.h"
#include "config_session.h"
#include "support/program.h"
#include "support/wait.h"
#include "support/x_intruder.h"
#include "support/x_private_server.h"
#include "support/x_server.h"
#include "support/x_storm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// The storm as a test's parameter shows it (beside Storm, for GoogleTest to find).
void PrintTo(Storm storm, std::ostream* out) { *out << StormName(storm); }

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr milliseconds kStormLength{10000};
// The bounds the lock keeps under any storm.
constexpr long kPromptMs = 500;
constexpr double kStormCpuPercent = 25;
constexpr double kIdleSlackPercent = 3;  // above the idle cost, a second after the storm
constexpr long kPeakGrowthKb = 10 * 1024;
// AddressSanitizer makes the saver several times slower and keeps what it
// frees for a while: the cost bounds hold for the program as it ships, and
// a sanitized build checks the rest of the story.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresAsShipped = false;
#else
constexpr bool kMeasuresAsShipped = true;
#endif

// The processor time that process pid has used, in seconds.
double CpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    // After the name: the state, then ten fields, then user and system time.
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Its peak resident memory (VmHWM), in KiB; 0 when it cannot be read.
long PeakKb(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The share of one core that pid uses over the next `span`, in percent.
double CpuPercentOver(int pid, milliseconds span)
{
    double before = CpuSeconds(pid);
    auto start = Clock::now();
    // The span measured: the time itself is what this waits for.
    std::this_thread::sleep_for(span);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return 100 * (CpuSeconds(pid) - before) / seconds;
}

// Held by one storm test at a time, across the test programs that ctest
// runs beside each other: four storms at once on a loaded machine would
// measure the machine rather than the lock.
class OneStormAtATime {
public:
    OneStormAtATime()
        : fd_(open(POCKMARK_BUILD_DIR "/storm-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    ~OneStormAtATime()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OneStormAtATime(const OneStormAtATime&) = delete;
    OneStormAtATime& operator=(const OneStormAtATime&) = delete;

private:
    int fd_;
};

class StormedLock : public ::testing::TestWithParam<Storm> {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<PrivateXServer>(kWidth, kHeight);
        if (!server_->failure().empty())
            GTEST_SKIP() << server_->failure();
        x_.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(x_) << "cannot connect to " << server_->display();
        // A desktop of its own, so that the prompt's navy caption is the only one.
        desktop_ = DesktopPicture(kWidth, kHeight);
        ShowOnRoot(x_.get(), desktop_);
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, kWidth / 2, kHeight / 2);
        XSync(x_.get(), False);
        // Under AddressSanitizer, freed memory waits in a quarantine that
        // would count as growth: the saver's own memory is measured without it.
        program_.onRealDisplay().env("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0");
    }

    // Milliseconds from a press of key until the prompt shows, or -1 after
    // a few seconds without it.
    long promptAfter(const char* key)
    {
        auto start = Clock::now();
        EXPECT_EQ(std::system((std::string("xdotool key ") + key).c_str()), 0);
        if (!WaitUntil([this] { return promptShows(); }))
            return -1;
        return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
    }

    // The prompt's active caption, navy, crosses the middle of the screen
    // (the desktop has none there).
    bool promptShows()
    {
        std::string error;
        gdi::Rect column{kWidth / 2, kHeight / 3, kWidth / 2 + 1, 2 * kHeight / 3};
        std::optional<gdi::Surface> now = display::GrabX11Desktop(column, error);
        if (!now)
            return false;
        for (int y = 0; y < now->height(); ++y)
            if (now->pixel(0, y) == gdi::MakePixel(0, 0, 128))
                return true;
        return false;
    }

    bool promptGoes()
    {
        return WaitUntil([this] { return !promptShows(); });
    }

    OneStormAtATime turn_;
    std::unique_ptr<PrivateXServer> server_;
    XConnection x_;
    gdi::Surface desktop_;
    Program program_;
};

// What one storm measured, printed as a row of the table.
struct Measured {
    long rounds = 0;
    long promptDuringMs = -1;
    long promptAfterMs = -1;
    double idlePercent = 0;
    double duringPercent = 0;
    double afterPercent = 0;
    long peakGrowthKb = 0;
};

void Print(Storm storm, const Measured& m)
{
    std::printf("| storm | rounds | prompt during | prompt after | cpu idle | cpu during | cpu after | peak growth |\n"
                "| %s | %ld | %ld ms | %ld ms | %.1f %% | %.1f %% | %.1f %% | %.1f MB |\n",
                StormName(storm), m.rounds, m.promptDuringMs, m.promptAfterMs, m.idlePercent, m.duringPercent,
                m.afterPercent, static_cast<double>(m.peakGrowthKb) / 1024);
    std::fflush(stdout);
}

TEST_P(StormedLock, KeysReachThePromptAndTheCostStaysBounded)
{
    const Storm storm = GetParam();
    // No sound and no black-out while it is measured: each holds the saver up a while.
    program_.ini(std::string("[ScreenSaver.Pockmark]\nPWProtected=1\nSound=0\nMax_Bullets=10\n"
                             "[ScreenSaver]\nPassword=") +
                 StoredForm("secret") + "\n");
    int pid = program_.start("/s", "");
    std::optional<::Window> saver = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(saver.has_value()) << "the saver's window did not show";
    ASSERT_TRUE(GrabbedElsewhere(x_.get())) << "the saver did not take the keyboard and the pointer";
    // Its start is over once it has shot its first hole: the idle cost is measured from there.
    ASSERT_TRUE(WaitUntil([&] { return program_.lastTrace().find(" Ellipse(") != std::string::npos; }))
        << "the saver shot no hole";

    Measured m;
    m.idlePercent = CpuPercentOver(pid, milliseconds(2000));
    const long peakBefore = PeakKb(pid);
    {
        const auto stormStart = Clock::now();
        StormProcess traffic(storm, *saver, kStormLength);
        // Well into the storm, which is what is measured.
        std::this_thread::sleep_for(milliseconds(2000));
        // The median of three presses, each cancelled with Escape (the saver
        // goes on), so that one slow moment of a loaded machine's scheduler is
        // not taken for the lock's answer.
        std::array<long, 3> tries{};
        for (long& ms : tries) {
            ms = promptAfter("space");
            ASSERT_EQ(std::system("xdotool key Escape"), 0);
            EXPECT_TRUE(promptGoes()) << "Escape left the prompt up";
        }
        std::sort(tries.begin(), tries.end());
        m.promptDuringMs = tries.front() < 0 ? -1 : tries[1];
        EXPECT_GE(m.promptDuringMs, 0) << "no prompt during the storm";
        // The cost is measured over the storm's middle, on a clock of its own.
        std::this_thread::sleep_until(stormStart + milliseconds(4000));
        m.duringPercent = CpuPercentOver(pid, milliseconds(5500));
        m.rounds = traffic.finish();
    }
    const auto stormEnd = Clock::now();
    // Just after the storm, whatever of it the saver still has to read:
    // how the prompt fares then is what is measured.
    std::this_thread::sleep_for(milliseconds(200));
    m.promptAfterMs = promptAfter("space");
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_TRUE(promptGoes()) << "Escape left the prompt up";
    // The idle cost comes back within a second of the storm: measured from then.
    std::this_thread::sleep_until(stormEnd + milliseconds(1000));
    m.afterPercent = CpuPercentOver(pid, milliseconds(2000));
    m.peakGrowthKb = PeakKb(pid) - peakBefore;
    EXPECT_GE(promptAfter("space"), 0) << "no prompt for the password";
    ASSERT_EQ(std::system("xdotool type --delay 30 secret && xdotool key Return"), 0);
    std::optional<int> exit = program_.wait(pid, 10000);
    Print(storm, m);

    EXPECT_EQ(exit, std::optional<int>(0)) << "the right password did not end the saver";
    EXPECT_GT(m.rounds, 0) << "the storm made no traffic";
    EXPECT_GE(m.promptAfterMs, 0) << "no prompt after the storm";
    if (kMeasuresAsShipped) {
        EXPECT_LE(m.promptAfterMs, kPromptMs) << "the prompt came late after the storm";
        EXPECT_LE(m.promptDuringMs, kPromptMs) << "the prompt came late during the storm";
        EXPECT_LT(m.duringPercent, kStormCpuPercent);
        EXPECT_LT(m.afterPercent, m.idlePercent + kIdleSlackPercent) << "the saver did not fall back to its idle cost";
        EXPECT_LT(m.peakGrowthKb, kPeakGrowthKb);
    }
}

INSTANTIATE_TEST_SUITE_P(Storms, StormedLock,
                         ::testing::Values(Storm::MapUnmap, Storm::Raise, Storm::Popups, Storm::Properties),
                         [](const ::testing::TestParamInfo<Storm>& info) { return std::string(StormName(info.param)); });

}  // namespace

#endif
