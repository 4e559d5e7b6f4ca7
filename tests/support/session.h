// A headless platform for one test: a screen of a given size, a Windows
// directory of its own, the module's resources and a relay trace.
#pragma once

#include "gdi/surface.h"
#include "startup.h"
#include "win31.h"

#include <string>
#include <vector>

using LiveObjects = platform::LiveObjects;

struct SessionOptions {
    int width = 640;
    int height = 480;
    DWORD ticks = 0;
    bool trace = true;
    std::string script;                      // input script text, if any
    const PLATFORMMODULE* module = nullptr;  // default: the resources with no exports
};

class HeadlessSession {
public:
    explicit HeadlessSession(SessionOptions options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // A visible topmost popup covering the screen, with DefWindowProc behind it.
    HWND window();
    gdi::Surface& screen();

    std::string windir() const { return windir_; }
    std::string iniPath() const { return windir_ + "/control.ini"; }
    void writeIni(const std::string& text);
    std::string readIni() const;

    // Relay trace lines so far, without their timestamps.
    std::vector<std::string> traceLines() const;
    // The same, with their timestamps.
    std::vector<std::string> timedTraceLines() const;
    // Forgets the lines so far: traceLines() then starts from here.
    void clearTrace();

    // Handles every message that is waiting, without waiting for more.
    void pump();

    LiveObjects live() const { return platform::Live(); }

private:
    std::string windir_;
    std::string tracePath_;
    std::size_t traceSkip_ = 0;
    HWND window_ = 0;
};
