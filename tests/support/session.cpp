/*
 * Starts the platform inside the test process with a headless screen and a temporary Windows
 * directory, and takes both down again in the destructor. The directory is passed on through an
 * environment variable of the whole process, so sessions must not overlap. Tests act on window(),
 * let pump() deliver the messages and then look at screen(), the ini file or the trace. The trace
 * file is read afresh for each question, and traceSkip_ marks how many of its first lines are to
 * be ignored.
 */
#include "session.h"

#include "../../resources/pockmark_module.h"
#include "gdi/batch.h"
#include "user/queue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

LRESULT ScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// Static, so the reference given to platform::Start stays valid after the constructor has
// returned.
const PLATFORMMODULE& ResourcesOnly()
{
    static const PLATFORMMODULE module{"Pockmark", "SCRNSAVE :Zerk-Pockmarks", "WINDOWS", 4000, 10000, nullptr, 0,
                                       PockmarkResources, PockmarkResourceCount, 0x030A};
    return module;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

HeadlessSession::HeadlessSession(SessionOptions options)
{
    char pattern[] = "/tmp/pockmark-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        throw std::runtime_error("cannot make a temporary folder");
    windir_ = made;
    // Set before platform::Start, so that the directory is already in place when the platform
    // comes up.
    setenv("POCKMARK_WINDIR", windir_.c_str(), 1);
    platform::Options platformOptions;
    platformOptions.display = "headless:" + std::to_string(options.width) + "x" + std::to_string(options.height);
    platformOptions.ticks = options.ticks;
    platformOptions.inputScript = options.script;
    // A test that waits for input that never comes fails instead of ending the test program.
    platformOptions.onTimeout = [] { throw std::runtime_error("the headless run waited past its limit"); };
    if (options.trace) {
        tracePath_ = windir_ + "/trace.txt";
        platformOptions.tracePath = tracePath_;
    }
    std::string error;
    const PLATFORMMODULE& module = options.module ? *options.module : ResourcesOnly();
    if (!platform::Start(module, platformOptions, error))
        throw std::runtime_error("the platform did not start: " + error);
}

HeadlessSession::~HeadlessSession()
{
    // The platform stops first, while its directory and the trace file in it still exist.
    platform::Stop();
    unsetenv("POCKMARK_WINDIR");
    std::error_code ignored;
    std::filesystem::remove_all(windir_, ignored);
}

HWND HeadlessSession::window()
{
    // The window is created on first use and again if a test has destroyed it; otherwise the same
    // handle comes back.
    if (window_ && IsWindow(window_))
        return window_;
    static const char kClass[] = "PockmarkTestScreen";
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = ScreenProc;
    windowClass.hInstance = platform::kInstance;
    windowClass.lpszClassName = kClass;
    RegisterClass(&windowClass);
    window_ = CreateWindowEx(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), 0, 0, platform::kInstance, nullptr);
    // Delivers the messages that creation left waiting, then hides their trace lines. Earlier
    // lines are hidden too, so read the trace before the call that creates the window if they
    // matter.
    pump();
    clearTrace();
    return window_;
}

gdi::Surface& HeadlessSession::screen()
{
    // Drawing may still be held in the batch; without the flush the surface could lack the latest
    // output.
    gdi::FlushBatch();
    return platform::Backend().surface();
}

void HeadlessSession::writeIni(const std::string& text)
{
    std::ofstream(iniPath(), std::ios::binary) << text;
}

std::string HeadlessSession::readIni() const
{
    std::ifstream in(iniPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> HeadlessSession::timedTraceLines() const
{
    std::vector<std::string> lines = ReadLines(tracePath_);
    // With five lines in the file and traceSkip_ at 3, the last two are returned. The test also
    // keeps the start iterator from passing the end.
    if (traceSkip_ >= lines.size())
        return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(traceSkip_), lines.end());
}

std::vector<std::string> HeadlessSession::traceLines() const
{
    std::vector<std::string> lines = timedTraceLines();
    for (std::string& line : lines)
        line = line.substr(line.find(' ') + 1);
    return lines;
}

// Only the mark moves; the file is left alone, since the running platform may still be writing to
// it.
void HeadlessSession::clearTrace() { traceSkip_ = ReadLines(tracePath_).size(); }

void HeadlessSession::pump()
{
    MSG msg;
    while (user::NextMessage(msg, false, true)) {
        // WM_QUIT ends the loop without being dispatched, and whatever is queued behind it is left
        // for a later call.
        if (msg.message == WM_QUIT)
            break;
        // TranslateMessage() posts the character message for a key to the queue, so a later turn
        // of this same loop delivers it.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
