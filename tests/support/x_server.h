// The test X server of scripts/xvfb-run-tests.sh (named by POCKMARK_XVFB):
// a connection to it, a lock that gives it to one test at a time across test
// programs, and a way to put a known picture on its desktop.
#pragma once

#if defined(POCKMARK_HAVE_X11)

#include "gdi/surface.h"

// Before Xlib, whose None would stand for a name of GoogleTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using XConnection = std::unique_ptr<Display, CloseDisplay>;

// Holds the test X server for this test alone, across test programs.
class ServerLock {
public:
    explicit ServerLock(const std::string& display);
    ~ServerLock();
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

private:
    int fd_ = -1;
};

// A connection to the test X server, held for this test alone.
struct TestServer {
    XConnection x;
    std::unique_ptr<ServerLock> lock;
};
// Nothing, with the reason, when no test server runs (outside
// scripts/xvfb-run-tests.sh) or it cannot be reached.
std::optional<TestServer> OpenTestServer(std::string& whyNot);

// A test that runs on the test X server, held for it alone, and is skipped
// when there is none. A fixture built on it calls OnTestServer::SetUp() first
// and stops when the test is skipped.
class OnTestServer : public ::testing::Test {
protected:
    void SetUp() override;

    XConnection x_;
    std::unique_ptr<ServerLock> lock_;
    int width_ = 0;  // of the screen
    int height_ = 0;
};

// A pixmap of the screen's depth holding picture; the caller frees it.
Pixmap PixmapOf(Display* x, const gdi::Surface& picture);

// Makes picture (of the screen's size) the root window's background.
void ShowOnRoot(Display* x, const gdi::Surface& picture);

// Whether picture shows an active caption (navy) where desktop, of the same size, has none.
bool ShowsActiveCaption(const gdi::Surface& picture, const gdi::Surface& desktop);

#endif
