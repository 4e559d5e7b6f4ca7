// What a hole's tick costs the running saver on a real X display (the test
// server of scripts/xvfb-run-tests.sh), in system calls, as strace sees
// them: between two holes' uploads, once the saver runs steadily, the
// program's own thread wakes, uploads and reads the server's report of the
// copy, and asks the connection for nothing that is not there.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "support/program.h"
#include "support/wait.h"
#include "support/x_server.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {


constexpr char kStrace[] = "/usr/bin/strace";
// The first uploads are the whole screen and the saver settling in.
constexpr std::size_t kSettling = 2;
constexpr std::size_t kTicksLooked = 4;
// The wake-up, the upload (xcb polls before it writes), the poll that sees
// the server's report, its read, and the one read of Xlib's that finds the
// connection empty after it.
constexpr int kMostCallsPerTick = 6;
constexpr int kMostEmptyReadsPerTick = 1;
// AddressSanitizer's allocator maps memory of its own now and then: no call of the tick's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocatorMapsItsOwn = true;
#else
constexpr bool kAllocatorMapsItsOwn = false;
#endif
// From the first frame to the first hole: the round trips of the rest of
// the start (some 80 polls), and the waits for the report and the first
// timer; a poll of a ready connection for as long as that wait lasts is
// thousands.
constexpr int kMostFirstWaitPolls = 200;

// How strace shows one byte inside a quoted string.
std::string StraceByte(unsigned char byte)
{
    switch (byte) {
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default:  // printable as it is, else in octal
        if (byte >= 0x20 && byte < 0x7f)
            return std::string(1, static_cast<char>(byte));
        std::ostringstream octal;
        octal << '\\' << std::oct << static_cast<int>(byte);
        return octal.str();
    }
}

struct Trace {
    std::vector<std::string> calls;    // of the first process: the program's main thread
    std::vector<std::size_t> uploads;  // the indexes of the writes that hold a shared-memory upload
};

// The file descriptor a call such as writev(3, ...) is made on.
std::string FdOf(const std::string& call)
{
    std::size_t open = call.find('(');
    return call.substr(open + 1, call.find(',', open) - open - 1);
}

Trace ReadTrace(const std::string& path, const std::string& upload)
{
    Trace trace;
    std::ifstream in(path);
    std::string main;
    // A last line without its end is still being written: it is left for the next read.
    for (std::string line; std::getline(in, line) && !in.eof();) {
        std::istringstream words(line);
        std::string pid;
        words >> pid;
        if (main.empty())
            main = pid;
        // A call that another thread interrupted is counted at its start.
        if (pid != main || line.find("resumed>") != std::string::npos || line.find(" +++ ") != std::string::npos ||
            line.find(" --- ") != std::string::npos)
            continue;
        const std::size_t call = line.find_first_not_of(' ', pid.size());
        if (call == std::string::npos)
            continue;
        std::string rest = line.substr(call);
        if (rest.rfind("writev(", 0) == 0 && rest.find(upload) != std::string::npos)
            trace.uploads.push_back(trace.calls.size());
        trace.calls.push_back(rest);
    }
    return trace;
}

class HoleTick : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        if (access(kStrace, X_OK) != 0)
            GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
        int major = 0;
        int event = 0;
        int error = 0;
        if (!XQueryExtension(x_.get(), "MIT-SHM", &major, &event, &error))
            GTEST_SKIP() << "the test server has no shared memory";
        // ShmPutImage is the extension's request 3, of 10 words in all; the
        // clip list of the changed areas goes out in the same write before it.
        upload_ = StraceByte(static_cast<unsigned char>(major)) + StraceByte(3) + StraceByte(10);
        ShowOnRoot(x_.get(), DesktopPicture(width_, height_));
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ / 2, height_ / 2);
        XSync(x_.get(), False);
        // Holes enough that no wipe comes while the ticks are looked at.
        // No relay trace either, whose lines would be the tick's writes.
        program_.onRealDisplay().env("POCKMARK_TRACE", "").ini("[ScreenSaver.Pockmark]\nMax_Bullets=50\nSound=0\n");
    }

    // The saver under strace, every call of every thread into log; whole
    // writes, so that the upload after a long clip list is seen.
    int startTraced(const std::string& log)
    {
        program_.executable(kStrace);
        return program_.start("-f -s 1000000 -o " + log + " " + POCKMARK_BINARY + " /s", "");
    }

    // The trace once it holds count uploads (each hole is a second apart), or as it is at the deadline.
    Trace uploadsOf(const std::string& log, std::size_t count)
    {
        return WaitFor([&] { return ReadTrace(log, upload_); },
                       [count](const Trace& trace) { return trace.uploads.size() >= count; });
    }

    // The pointer's first report only records where it is, and moves that
    // come before the saver reads one reach it as one: it moves on until the
    // saver ends, whose exit code this is.
    std::optional<int> moveUntilItEnds(int pid)
    {
        std::optional<int> code;
        int by = 0;
        WaitUntil([&] {
            by += 10;
            XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ / 2 + by, height_ / 2 + by);
            XSync(x_.get(), False);
            return (code = ExitWithin(pid, std::chrono::milliseconds(50))).has_value();
        });
        return code;
    }

    Program program_;
    std::string upload_;
};

TEST_F(HoleTick, AHoleCostsItsWakeUpItsUploadAndItsReport)
{
    const std::string log = program_.folder() + "/strace.txt";
    int pid = startTraced(log);
    // Each hole is a second apart: the uploads are waited for as they come.
    const Trace trace = uploadsOf(log, kSettling + kTicksLooked + 1);
    ASSERT_GE(trace.uploads.size(), kSettling + kTicksLooked + 1)
        << "the saver uploaded " << trace.uploads.size() << " frames: " << program_.readFile("run1/stderr.txt");
    EXPECT_EQ(moveUntilItEnds(pid), std::optional<int>(0));

    // Nothing goes out on another connection (the wake-up of a wait on a second one, say).
    const std::string connection = FdOf(trace.calls[trace.uploads.front()]);
    const std::regex written(R"(^(write|writev|sendmsg|sendto)\()");
    for (std::size_t tick = kSettling; tick < kSettling + kTicksLooked; ++tick) {
        std::size_t from = trace.uploads[tick] + 1;
        std::size_t to = trace.uploads[tick + 1] + 1;
        int calls = 0;
        int emptyReads = 0;
        std::string seen;
        for (std::size_t i = from; i < to; ++i) {
            const std::string& text = trace.calls[i];
            if (kAllocatorMapsItsOwn && (text.rfind("mmap(", 0) == 0 || text.rfind("munmap(", 0) == 0 ||
                                         text.rfind("madvise(", 0) == 0))
                continue;
            ++calls;
            emptyReads += text.find("EAGAIN") != std::string::npos;
            if (std::regex_search(text, written)) {
                EXPECT_EQ(FdOf(text), connection) << "tick " << tick << " wrote elsewhere: " << text.substr(0, 120);
            }
            seen += "  " + text.substr(0, 100) + "\n";
        }
        EXPECT_LE(calls, kMostCallsPerTick) << "tick " << tick << ":\n" << seen;
        EXPECT_LE(emptyReads, kMostEmptyReadsPerTick) << "tick " << tick << ":\n" << seen;
    }
}

// Between the first frame (the whole screen) and the first hole, the
// program waits for the first frame's report and its first timer: it does
// not poll a connection that has something to read, over and over, while
// Xlib's queue still holds the events of the window's mapping.
TEST_F(HoleTick, TheFirstFramesReportIsWaitedForWithoutSpinning)
{
    const std::string log = program_.folder() + "/strace.txt";
    int pid = startTraced(log);
    const Trace trace = uploadsOf(log, 2);
    ASSERT_GE(trace.uploads.size(), 2u) << "the saver uploaded " << trace.uploads.size() << " frames: "
                                        << program_.readFile("run1/stderr.txt");
    EXPECT_EQ(moveUntilItEnds(pid), std::optional<int>(0));

    int polls = 0;
    std::string seen;
    for (std::size_t i = trace.uploads[0] + 1; i < trace.uploads[1]; ++i) {
        polls += trace.calls[i].rfind("poll(", 0) == 0 || trace.calls[i].rfind("ppoll(", 0) == 0;
        if (seen.size() < 4000)
            seen += "  " + trace.calls[i].substr(0, 100) + "\n";  // enough to show what was repeated
    }
    EXPECT_LE(polls, kMostFirstWaitPolls) << seen;
}

}  // namespace

#endif
