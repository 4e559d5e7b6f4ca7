// The locked saver on a real X display (the test server of
// scripts/xvfb-run-tests.sh) against messages that another client sends to
// its window: drag-and-drop and selections naming a window that is not
// there, and client messages of no known type. None of them ends the saver
// or lets go of the screen; a refusal that one brings from the X server is
// said in one line, however many come.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/x11_desktop_grab.h"
#include "password/password.h"
#include "support/program.h"
#include "support/wait.h"
#include "support/x_intruder.h"
#include "support/x_messages.h"
#include "support/x_server.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace std::chrono_literals;

struct MessageCase {
    const char* name;
    ForeignMessage message;
    // The program's answer goes to the window named, which is missing: the
    // X server refuses it (BadWindow), and the refusal is said once.
    bool refused;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

const MessageCase kMessages[] = {
    {"XdndEnterFromAMissingSource", ForeignMessage::XdndEnter, true},
    {"XdndPositionFromAMissingSource", ForeignMessage::XdndPosition, true},
    {"XdndDropFromAMissingSource", ForeignMessage::XdndDrop, true},
    // The saver owns no selection, and asked for none: these go unanswered.
    {"SelectionRequestForAMissingRequestor", ForeignMessage::SelectionRequested, false},
    {"SelectionClear", ForeignMessage::SelectionCleared, false},
    {"SelectionNotifyUnasked", ForeignMessage::SelectionNotified, false},
    {"BogusClientMessage", ForeignMessage::Bogus, false},
};

// Each message is sent this often: more than once, so that one line is seen to be all.
constexpr int kRepeats = 3;

std::size_t LinesIn(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ForeignMessages : public OnTestServer, public ::testing::WithParamInterface<MessageCase> {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        ShowOnRoot(x_.get(), DesktopPicture(width_, height_));
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, width_ / 2, height_ / 2);
        XSync(x_.get(), False);
        char stored[21] = "secret";
        NormalizePassword(stored);
        // No sounds and no black-out in the test's few seconds: each holds up the saver a while.
        program_.onRealDisplay().ini(std::string("[ScreenSaver.Pockmark]\nPWProtected=1\nSound=0\nMax_Bullets=10\n"
                                                 "[ScreenSaver]\nPassword=") +
                                     stored + "\n");
    }


    // True once the password prompt's active caption, navy, crosses the
    // middle of the screen (the desktop has none there); false at the wait's deadline.
    bool promptShows()
    {
        gdi::Rect column{width_ / 2, height_ / 3, width_ / 2 + 1, 2 * height_ / 3};
        return WaitUntil([&] {
            std::string error;
            std::optional<gdi::Surface> now = display::GrabX11Desktop(column, error);
            for (int y = 0; now && y < now->height(); ++y)
                if (now->pixel(0, y) == gdi::MakePixel(0, 0, 128))
                    return true;
            return false;
        });
    }

    Program program_;
};

TEST_P(ForeignMessages, ChangeNothingAndOnlyThePasswordEndsTheSaver)
{
    const MessageCase& c = GetParam();
    int pid = program_.start("/s", "");
    std::optional<::Window> saver = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(saver.has_value()) << "the saver's window did not show";
    std::string fault;
    ASSERT_TRUE(LockedWithin(x_.get(), *saver, kWaitDeadline, fault)) << "before: " << fault;
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "") << "before the messages";

    XConnection sender(XOpenDisplay(nullptr));
    ASSERT_TRUE(sender);
    ::Window missing = MissingWindow(sender.get());
    for (int i = 0; i < kRepeats; ++i)
        SendForeignMessage(sender.get(), *saver, c.message, missing);
    // The first answered ping follows the messages through the saver's
    // events; by the second, the replies they brought have been read too.
    ASSERT_TRUE(PingAnswered(sender.get(), *saver, kWaitDeadline.count())) << "the saver stopped answering";
    ASSERT_TRUE(PingAnswered(sender.get(), *saver, kWaitDeadline.count())) << "the saver stopped answering";

    ASSERT_TRUE(program_.runs(pid)) << "the saver ended: " << program_.readFile("run1/stderr.txt");
    EXPECT_TRUE(LockedWithin(x_.get(), *saver, 0ms, fault)) << "after the messages: " << fault;
    std::string told = program_.readFile("run1/stderr.txt");
    if (c.refused) {
        EXPECT_EQ(LinesIn(told), 1u) << told;
        EXPECT_NE(told.find("BadWindow"), std::string::npos) << told;
    } else {
        EXPECT_EQ(told, "");
    }
    // The window does not offer to take drops.
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x_.get(), *saver, XInternAtom(x_.get(), "XdndAware", False), 0, 1, False, AnyPropertyType,
                       &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    EXPECT_EQ(type, static_cast<Atom>(None)) << "the saver's window offers to take drops";

    // Protection still holds: a key asks for the password, and only the password ends the saver.
    ASSERT_EQ(std::system("xdotool key space"), 0);
    ASSERT_TRUE(promptShows());
    EXPECT_TRUE(LockedWithin(x_.get(), *saver, 0ms, fault)) << "with the prompt up: " << fault;
    ASSERT_EQ(std::system("xdotool type --delay 30 secret && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), told) << "more was said after the messages";
}

INSTANTIATE_TEST_SUITE_P(Messages, ForeignMessages, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

}  // namespace

#endif
