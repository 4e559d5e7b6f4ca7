// xscreensaver's image loader, run for the picture of xscreensaver's window on
// the test X server: it is handed the window and a pixmap (of the window's
// size), and whatever goes wrong with it gives no picture, with the reason.
// (The end-to-end tests show its pictures under a real xscreensaver.)
#if defined(POCKMARK_HAVE_X11)

#include <gtest/gtest.h>

#include "display/x11_loaded_image.h"
#include "support/x_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace display_test {
namespace {

namespace fs = std::filesystem;

// A scratch folder for the loaders that the tests write.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/pockmark-loader-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // An executable shell script of that body.
    std::string script(const std::string& name, const std::string& body) const
    {
        std::string path = path_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string Hex(unsigned long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

class LoadedImageTest : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        window_ = XCreateSimpleWindow(x_.get(), DefaultRootWindow(x_.get()), 0, 0, 200, 120, 0, 0, 0);
        XSync(x_.get(), False);
    }
    void TearDown() override
    {
        if (window_) {
            XDestroyWindow(x_.get(), window_);
            XSync(x_.get(), False);
        }
    }

    ::Window window_ = 0;
    Scratch scratch_;
};

TEST_F(LoadedImageTest, TheLoaderIsHandedTheWindowAndAPixmap)
{
    // The loader notes what it was given, then fails.
    std::string loader = scratch_.script("loader", "echo \"$1 $2\" >'" + scratch_.path() + "/args'\nexit 3");
    std::string error;
    EXPECT_FALSE(display::LoadedImage(window_, loader, error));
    EXPECT_EQ(error, loader + " failed");
    std::istringstream args(scratch_.read("args"));
    std::string window, pixmap;
    args >> window >> pixmap;
    EXPECT_EQ(window, Hex(window_));
    EXPECT_TRUE(pixmap.starts_with("0x") && pixmap != "0x0") << pixmap;
}

struct FailureCase {
    const char* name;
    const char* body;     // of the loader script; null for a loader that is not there
    const char* reason;   // after the loader's path
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LoadedImageFailure : public LoadedImageTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadedImageFailure, GivesNoPictureAndSaysWhy)
{
    const FailureCase& c = GetParam();
    std::string loader = c.body ? scratch_.script("loader", c.body) : scratch_.path() + "/missing";
    std::string error;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(display::LoadedImage(window_, loader, error, 300));
    EXPECT_EQ(error, c.reason[0] == ' ' ? loader + c.reason : std::string(c.reason) + loader);
    // A loader that hangs is given up on, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoadedImageFailure,
                         ::testing::Values(FailureCase{"NotThere", nullptr, "cannot start "},
                                           FailureCase{"Fails", "exit 1", " failed"},
                                           FailureCase{"DiesOfASignal", "kill -KILL $$", " failed"},
                                           FailureCase{"NeverEnds", "exec sleep 60", " took longer than 300 ms"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(LoadedImageTest, AWindowThatIsGoneGivesNoPicture)
{
    std::string loader = scratch_.script("loader", "touch '" + scratch_.path() + "/ran'");
    XDestroyWindow(x_.get(), window_);
    XSync(x_.get(), False);
    ::Window gone = window_;
    window_ = 0;
    std::string error;
    EXPECT_FALSE(display::LoadedImage(gone, loader, error));
    EXPECT_EQ(error, "cannot read xscreensaver's window");
    EXPECT_FALSE(fs::exists(scratch_.path() + "/ran")) << "the loader ran for a window that is gone";
}

}  // namespace
}  // namespace display_test

#endif
