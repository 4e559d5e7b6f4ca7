// The real program on a real X display (the test server of
// scripts/xvfb-run-tests.sh): it shoots at the desktop it grabbed, ends when
// the real pointer moves, and takes the password through the real keyboard.
#if defined(POCKMARK_HAVE_SDL) && defined(POCKMARK_HAVE_X11) && defined(POCKMARK_HAVE_XFIXES)

// gtest goes before Xlib, whose macros would clash with it.
#include <gtest/gtest.h>

#include "display/x11_desktop_grab.h"
#include "kernel/module.h"
#include "mmsystem/wave.h"
#include "password/password.h"
#include "resources/pockmark_module.h"
#include "support/program.h"
#include "support/x_intruder.h"
#include "support/session.h"
#include "support/x_server.h"
#include "support/wait.h"
#include "trace_calls.h"
#include "x_cursor.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RealDisplayProgram : public OnTestServer {
protected:
    void SetUp() override
    {
        OnTestServer::SetUp();
        if (IsSkipped())
            return;
        desktop_ = DesktopPicture(width_, height_);
        ShowOnRoot(x_.get(), desktop_);
        pointer(width_ / 2, height_ / 2);
        program_.onRealDisplay();
    }

    void pointer(int x, int y)
    {
        XWarpPointer(x_.get(), None, DefaultRootWindow(x_.get()), 0, 0, 0, 0, x, y);
        XSync(x_.get(), False);
    }

    gdi::Surface screen()
    {
        std::string error;
        std::optional<gdi::Surface> grabbed = display::GrabX11Desktop(gdi::Rect{0, 0, width_, height_}, error);
        EXPECT_TRUE(grabbed) << error;
        return grabbed ? std::move(*grabbed) : gdi::Surface();
    }

    // The screen once it differs from the desktop, or at the wait's deadline.
    gdi::Surface screenWithHoles() { return screenOtherThan(desktop_); }

    // Moves the real pointer by more than 3 pixels. The first report only
    // records where the pointer is, and reports that the saver has not yet
    // read come to it as one: the second move waits until it has read one.
    void moveThePointer()
    {
        pointer(width_ / 2 + 10, height_ / 2 + 10);
        ASSERT_TRUE(program_.traceShows("GetCursorPos(")) << "the saver never read where the pointer is";
        pointer(width_ / 2 + 30, height_ / 2 + 30);
    }

    // Whether the screen shows the password prompt: its active caption, navy,
    // in the middle of the screen (the desktop has none there).
    bool showsPrompt(const gdi::Surface& now)
    {
        for (int y = height_ / 3; y < 2 * height_ / 3; y += 2)
            if (now.pixel(width_ / 2, y) == gdi::MakePixel(0, 0, 128))
                return true;
        return false;
    }

    // True once the password prompt shows; false at the wait's deadline.
    bool promptShows()
    {
        return WaitUntil([this] { return showsPrompt(screen()); });
    }

    // The screen once it differs from before (the saver shot another hole), or at the wait's deadline.
    gdi::Surface screenOtherThan(const gdi::Surface& before)
    {
        return WaitFor([this] { return screen(); }, [&](const gdi::Surface& now) { return !(now == before); });
    }

    // After the saver's next hole: by then it has read whatever the window
    // system told it before, SDL's late answers to focus changes included.
    void nextHole() { screenOtherThan(screen()); }

    // Protection on with that password, and any further settings of the saver's section.
    void storePassword(const char* typed, const std::string& settings = "")
    {
        char stored[21] = {};
        lstrcpy(stored, typed);
        NormalizePassword(stored);
        program_.ini("[ScreenSaver.Pockmark]\nPWProtected=1\n" + settings + "[ScreenSaver]\nPassword=" + stored +
                     "\n");
    }


    // True once the pointer's shape shows, or is hidden, as asked; false at the wait's deadline.
    bool cursorBecomes(bool shown)
    {
        return WaitUntil([&] { return CursorShows(x_.get()) == shown; });
    }

    POINT pointerNow()
    {
        Window root = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        XQueryPointer(x_.get(), DefaultRootWindow(x_.get()), &root, &child, &x, &y, &windowX, &windowY, &buttons);
        return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }

    gdi::Surface desktop_;
    Program program_;
};

TEST_F(RealDisplayProgram, ShootsAtTheGrabbedDesktopAndEndsWhenThePointerMoves)
{
    int pid = program_.start("/s", "");
    gdi::Surface shot = screenWithHoles();
    ASSERT_EQ(shot.width(), width_);
    // Holes and cracks are black; every other pixel is the desktop it grabbed.
    std::size_t black = 0;
    std::size_t other = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (shot.pixel(x, y) != desktop_.pixel(x, y))
                ++(shot.pixel(x, y) == 0 ? black : other);
    EXPECT_GE(black, 112u);
    EXPECT_EQ(other, 0u);
    // Moving the real pointer by more than 3 pixels ends the saver.
    moveThePointer();
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

// With POCKMARK_GRAB=0 the real desktop never shows: the saver shoots at the
// built-in desktop, even where the desktop could be read.
TEST_F(RealDisplayProgram, WithoutLeaveToGrabShootsAtTheBuiltInDesktopOnly)
{
    // A desktop without black, unlike the built-in one in every pixel.
    gdi::Surface real(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            real.setPixel(x, y, gdi::MakePixel(201, 60 + (x + y) % 120, 61 + (3 * x) % 150));
    ShowOnRoot(x_.get(), real);
    program_.env("POCKMARK_GRAB", "0");
    int pid = program_.start("/s", "");
    // Shown once nothing of the real desktop's top row is left.
    gdi::Surface shot = WaitFor([this] { return screen(); },
                                [&](const gdi::Surface& now) { return now.pixel(0, 0) != real.pixel(0, 0); });
    ASSERT_EQ(shot.width(), width_);
    std::size_t realPixels = 0;
    std::size_t builtIn = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            realPixels += shot.pixel(x, y) == real.pixel(x, y);
            builtIn += shot.pixel(x, y) == desktop_.pixel(x, y);
        }
    EXPECT_EQ(realPixels, 0u) << "pixels of the real desktop show";
    EXPECT_GT(builtIn, static_cast<std::size_t>(width_) * height_ * 9 / 10) << "the built-in desktop does not show";
    moveThePointer();
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

TEST_F(RealDisplayProgram, AWrongPasswordTypedIntoTheRealPromptKeepsTheSaver)
{
    storePassword("secret");
    int pid = program_.start("/s", "");
    screenWithHoles();
    moveThePointer();
    ASSERT_TRUE(promptShows());
    // A wrong password: the saver stays.
    ASSERT_EQ(std::system("xdotool type --delay 30 wrong && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 1500), std::nullopt) << "the saver ended on a wrong password";
    // wait() has ended it: the saver never ends on its own.
}

TEST_F(RealDisplayProgram, TheRightPasswordTypedIntoTheRealPromptEndsTheSaver)
{
    storePassword("secret");
    int pid = program_.start("/s", "");
    screenWithHoles();
    moveThePointer();
    ASSERT_TRUE(promptShows());
    ASSERT_EQ(std::system("xdotool type --delay 30 SeCrEt && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

TEST_F(RealDisplayProgram, AWindowManagersCloseCancelsTheConfigurationDialog)
{
    const std::string settings = "[ScreenSaver.Pockmark]\nMax_Bullets=7\n";
    program_.ini(settings);
    int pid = program_.start("/c", "");
    std::optional<::Window> window = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(window.has_value()) << "the program's window did not show";
    // Once its caption is drawn active, the dialog is the active window.
    ASSERT_TRUE(WaitUntil([this] { return ShowsActiveCaption(screen(), desktop_); })) << "the dialog did not show";
    SendDeleteWindow(x_.get(), *window);
    // As Cancel: the dialog ends, the settings stay, and the display did not go away.
    EXPECT_EQ(program_.wait(pid, 5000), std::optional<int>(1));
    EXPECT_EQ(program_.readFile("run1/stderr.txt"), "") << "(the dialog's window: 0x" << std::hex << *window << ")";
    EXPECT_EQ(program_.readFile("windows/control.ini"), settings);
}

// What another X client does to the locked saver's window.
struct Intrusion {
    const char* name;
    void (*act)(Display* x, ::Window saver);
};

// The case as the test's name shows it.
void PrintTo(const Intrusion& c, std::ostream* os) { *os << c.name; }

const Intrusion kIntrusions[] = {
    {"CloseRequest", [](Display* x, ::Window saver) { SendDeleteWindow(x, saver); }},
    {"Unmap", [](Display* x, ::Window saver) { XUnmapWindow(x, saver); }},
    {"MoveFarAway", [](Display* x, ::Window saver) { XMoveWindow(x, saver, 5000, 5000); }},
    {"Shrink", [](Display* x, ::Window saver) { XResizeWindow(x, saver, 200, 100); }},
    {"OverrideRedirectOnTop", [](Display* x, ::Window) { MapOverrideRedirect(x, 100, 80, 400, 300); }},
};

class LockedScreen : public RealDisplayProgram, public ::testing::WithParamInterface<Intrusion> {};

TEST_P(LockedScreen, ComesBackAtOnceAndOnlyThePasswordEndsIt)
{
    // No sounds and no black-out in the few seconds of the test: each holds up the saver a while.
    storePassword("secret", "Sound=0\nMax_Bullets=10\n");
    int pid = program_.start("/s", "");
    std::optional<::Window> saver = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(saver.has_value()) << "the saver's window did not show";
    std::string fault;
    ASSERT_TRUE(LockedWithin(x_.get(), *saver, kWaitDeadline, fault)) << "before: " << fault;
    // The window system's focus changes of the start are over.
    screenWithHoles();
    nextHole();

    XConnection intruder(XOpenDisplay(nullptr));
    ASSERT_TRUE(intruder);
    GetParam().act(intruder.get(), *saver);
    XSync(intruder.get(), False);
    EXPECT_TRUE(LockedWithin(x_.get(), *saver, 1s, fault)) << "within a second: " << fault;
    // And it stays so, after the saver has gone round its loop again.
    nextHole();
    EXPECT_TRUE(LockedWithin(x_.get(), *saver, 0ms, fault)) << "a hole later: " << fault;
    ASSERT_TRUE(program_.runs(pid)) << "the saver ended";

    // Keys typed at the intruder's own focused window go to the saver's prompt instead.
    ::Window own = XCreateSimpleWindow(intruder.get(), DefaultRootWindow(intruder.get()), 0, 0, 80, 60, 0, 0, 0);
    XSelectInput(intruder.get(), own, KeyPressMask | KeyReleaseMask);
    XMapWindow(intruder.get(), own);
    XSync(intruder.get(), False);
    XSetInputFocus(intruder.get(), own, RevertToParent, CurrentTime);
    XSync(intruder.get(), False);
    moveThePointer();
    ASSERT_TRUE(promptShows());
    // xdotool syncs with the server as it closes: once it has ended, any
    // key of its that reached the intruder's window waits behind this sync.
    ASSERT_EQ(std::system("xdotool type --delay 30 wrong"), 0);
    XSync(intruder.get(), False);
    XEvent typed;
    EXPECT_FALSE(XCheckWindowEvent(intruder.get(), own, KeyPressMask | KeyReleaseMask, &typed))
        << "a key reached the intruder's window";
    EXPECT_TRUE(program_.runs(pid)) << "the saver ended without the password";
    EXPECT_TRUE(LockedWithin(x_.get(), *saver, 0ms, fault)) << "with the prompt up: " << fault;
    // Only the password ends it, and it ends as a saver does.
    ASSERT_EQ(std::system("xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace && "
                          "xdotool type --delay 30 secret && xdotool key Return"),
              0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
    // At most the one line that says a request about another client's window
    // (the intruder's, gone by then) was refused and ignored.
    const std::string errors = program_.readFile("run1/stderr.txt");
    EXPECT_TRUE(errors.empty() || (errors.starts_with("pockmark: the X server refused a request (") &&
                                   errors.ends_with("; ignored, as any more will be\n") &&
                                   std::count(errors.begin(), errors.end(), '\n') == 1))
        << errors;
}

INSTANTIATE_TEST_SUITE_P(Intrusions, LockedScreen, ::testing::ValuesIn(kIntrusions),
                         [](const ::testing::TestParamInfo<Intrusion>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Every key, the hidden pointer, the pointer after a click, and the sound's pace

// Every key press ends the saver, whether or not Windows 3.1 had a name for the key.
class RealDisplayKey : public RealDisplayProgram, public testing::WithParamInterface<const char*> {};

TEST_P(RealDisplayKey, EndsTheSaver)
{
    std::string key = GetParam();
    int pid = program_.start("/s", "");
    // The saver hid the pointer: its window is up and takes input.
    ASSERT_TRUE(cursorBecomes(false));
    ASSERT_EQ(std::system(("xdotool key " + key).c_str()), 0);
    std::optional<int> code = program_.wait(pid, 10000);
    // A lock key is pressed again, so that the next test finds the keyboard as it was.
    if (key.ends_with("_Lock"))
        std::system(("xdotool key " + key).c_str());
    EXPECT_EQ(code, std::optional<int>(0)) << key;
}

INSTANTIATE_TEST_SUITE_P(Keys, RealDisplayKey,
                         testing::Values("KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal",
                                         "Caps_Lock", "Num_Lock", "Scroll_Lock", "Pause", "Print", "Super_L",
                                         "Menu", "F13", "eacute", "udiaeresis", "a"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Keys of their own for characters that the test server's keymap lacks,
// on spare key codes, for one test; the codes are spare again afterwards.
// Without them xdotool maps a code in for each such character and takes it
// away at once, and a program under load reads the key after the mapping
// has gone.
class SpareKeys {
public:
    SpareKeys(Display* x, std::initializer_list<const char*> keysyms) : x_(x)
    {
        int first = 0;
        int last = 0;
        XDisplayKeycodes(x_, &first, &last);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(x_, static_cast<KeyCode>(first), last - first + 1, &perCode);
        auto name = keysyms.begin();
        for (int code = last; map && code >= first && name != keysyms.end(); --code) {
            const KeySym* symbols = map + (code - first) * perCode;
            if (std::any_of(symbols, symbols + perCode, [](KeySym symbol) { return symbol != NoSymbol; }))
                continue;
            KeySym both[2] = {XStringToKeysym(*name), XStringToKeysym(*name)};
            XChangeKeyboardMapping(x_, code, 2, both, 1);
            codes_.push_back(code);
            ++name;
        }
        if (map)
            XFree(map);
        XSync(x_, False);
        given_ = name == keysyms.end();
    }
    ~SpareKeys()
    {
        KeySym none[2] = {NoSymbol, NoSymbol};
        for (int code : codes_)
            XChangeKeyboardMapping(x_, code, 2, none, 1);
        XSync(x_, False);
    }
    SpareKeys(const SpareKeys&) = delete;
    SpareKeys& operator=(const SpareKeys&) = delete;

    bool given() const { return given_; }

private:
    Display* x_;
    std::vector<int> codes_;
    bool given_ = false;
};

TEST_F(RealDisplayProgram, APasswordWithAnAccentSetInTheDialogUnlocksAtTheRealPrompt)
{
    // Set in the configuration dialog (headless, typed as the Windows character set): protection on,
    // "Set Password...", the new password twice, OK, OK.
    program_.env("POCKMARK_DISPLAY", "headless:640x480");
    ProgramRun set = program_.run("/c", "100 item 113\n200 item 112\n300 text caf\xC3\xA9\n400 key Tab\n"
                                        "500 text caf\xC3\xA9\n600 key Return\n700 item 1\n");
    ASSERT_EQ(set.exitCode, 1) << set.errors;
    ASSERT_NE(set.ini.find("PWProtected=1"), std::string::npos) << set.ini;
    SpareKeys keys(x_.get(), {"eacute", "Cyrillic_ZHE"});
    ASSERT_TRUE(keys.given()) << "the keymap has no spare key codes";
    program_.env("POCKMARK_DISPLAY", "sdl");
    int pid = program_.start("/s", "");
    ASSERT_TRUE(cursorBecomes(false));
    ASSERT_EQ(std::system("xdotool key space"), 0);
    ASSERT_TRUE(promptShows());
    // A character that the Windows character set lacks is refused, not typed as another one.
    ASSERT_EQ(std::system("xdotool type --delay 30 'ca\xD0\x96" "f\xC3\xA9' && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

// The test server's keymap for one test, and the one before it back afterwards.
// The server is this test's alone meanwhile (OnTestServer holds it).
class ServerKeymap {
public:
    explicit ServerKeymap(const std::string& layout) : before_(CurrentLayout())
    {
        set_ = std::system(("setxkbmap " + layout).c_str()) == 0;
    }
    ~ServerKeymap() { std::system(("setxkbmap " + before_).c_str()); }
    ServerKeymap(const ServerKeymap&) = delete;
    ServerKeymap& operator=(const ServerKeymap&) = delete;

    bool set() const { return set_; }

private:
    // The layout that setxkbmap reports; "us", the server's own, when it reports none.
    static std::string CurrentLayout()
    {
        std::string layout = "us";
        if (FILE* query = popen("setxkbmap -query", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, query)) {
                char name[128];
                if (std::sscanf(line, "layout: %127s", name) == 1)
                    layout = name;
            }
            pclose(query);
        }
        return layout;
    }

    std::string before_;
    bool set_ = false;
};

struct KeymapCase {
    const char* layout;
    const char* atKey;  // the key that types @ with AltGr
};

void PrintTo(const KeymapCase& c, std::ostream* out) { *out << c.layout; }

class RealDisplayKeymap : public RealDisplayProgram, public testing::WithParamInterface<KeymapCase> {};

// A password with @, the euro sign and e with circumflex, set in the
// configuration dialog, is typed at the prompt with AltGr and a dead key.
TEST_P(RealDisplayKeymap, APasswordOfAltGrAndDeadKeysUnlocksThePrompt)
{
    program_.env("POCKMARK_DISPLAY", "headless:640x480");
    ProgramRun set = program_.run("/c", "100 item 113\n200 item 112\n300 text q@\xE2\x82\xAC\xC3\xAA\n400 key Tab\n"
                                        "500 text q@\xE2\x82\xAC\xC3\xAA\n600 key Return\n700 item 1\n");
    ASSERT_EQ(set.exitCode, 1) << set.errors;
    ASSERT_NE(set.ini.find("PWProtected=1"), std::string::npos) << set.ini;

    ServerKeymap keymap(GetParam().layout);
    ASSERT_TRUE(keymap.set()) << GetParam().layout;
    program_.env("POCKMARK_DISPLAY", "sdl");
    int pid = program_.start("/s", "");
    ASSERT_TRUE(cursorBecomes(false));
    ASSERT_EQ(std::system("xdotool key space"), 0);
    ASSERT_TRUE(promptShows());
    // @ with the Right Alt key itself (key code 108), the euro sign with the
    // level-three key xdotool picks, and the circumflex as a dead key.
    std::string typing = std::string("xdotool key q && xdotool keydown 108 key ") + GetParam().atKey +
                         " keyup 108 && xdotool key EuroSign && xdotool key dead_circumflex e && xdotool key Return";
    ASSERT_EQ(std::system(typing.c_str()), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Keymaps, RealDisplayKeymap,
                         testing::Values(KeymapCase{"de", "q"}, KeymapCase{"fr", "agrave"}),
                         [](const testing::TestParamInfo<KeymapCase>& info) { return std::string(info.param.layout); });

// An input event as another client sends it (XSendEvent) to window: a key
// press or release, a button press or release, or a pointer motion, at (x, y).
void SendInput(Display* x, ::Window window, int type, unsigned detail, int at_x, int at_y)
{
    XEvent event{};
    XKeyEvent& input = event.xkey;  // the fields that keys, buttons and motion share
    input.type = type;
    input.display = x;
    input.window = window;
    input.root = DefaultRootWindow(x);
    input.subwindow = None;
    input.time = CurrentTime;
    input.x = input.x_root = at_x;
    input.y = input.y_root = at_y;
    input.same_screen = True;
    long mask = PointerMotionMask;
    switch (type) {
    case KeyPress:
    case KeyRelease:
        input.keycode = detail;
        mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
        break;
    case ButtonPress:
    case ButtonRelease:
        event.xbutton.button = detail;
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        break;
    default:  // motion
        break;
    }
    XSendEvent(x, window, True, mask, &event);
}

// Keys, clicks and motion that another client sends to the locked saver's
// window open no prompt; the user's own key does. (xdotool sends with
// XSendEvent only to a window without the focus, and the saver has it.)
TEST_F(RealDisplayProgram, InputThatAnotherClientSendsIsIgnoredWhileLocked)
{
    storePassword("secret", "Sound=0\nMax_Bullets=10\n");
    int pid = program_.start("/s", "");
    std::optional<::Window> saver = ShownWindowOfProcess(x_.get(), pid);
    ASSERT_TRUE(saver.has_value()) << "the saver's window did not show";
    ASSERT_TRUE(cursorBecomes(false));
    gdi::Surface before = screen();

    KeyCode a = XKeysymToKeycode(x_.get(), XK_a);
    SendInput(x_.get(), *saver, KeyPress, a, 10, 10);
    SendInput(x_.get(), *saver, KeyRelease, a, 10, 10);
    SendInput(x_.get(), *saver, ButtonPress, Button1, 10, 10);
    SendInput(x_.get(), *saver, ButtonRelease, Button1, 10, 10);
    SendInput(x_.get(), *saver, MotionNotify, 0, width_ / 2 + 200, height_ / 2 + 200);
    XSync(x_.get(), False);
    // The second hole after them is shot after the saver has read them, and
    // a prompt they opened would show by then.
    gdi::Surface first = screenOtherThan(before);
    gdi::Surface second = screenOtherThan(first);
    ASSERT_FALSE(second == first) << "the saver shot no more holes";
    EXPECT_FALSE(showsPrompt(second)) << "another client's input opened the prompt";

    ASSERT_EQ(std::system("xdotool key a"), 0);
    ASSERT_TRUE(promptShows()) << "the user's key opened no prompt";
    ASSERT_EQ(std::system("xdotool key BackSpace && xdotool type --delay 30 secret && xdotool key Return"), 0);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
}

TEST_F(RealDisplayProgram, ThePointerIsHiddenFromTheStartAndOneJumpEndsTheSaver)
{
    ASSERT_TRUE(CursorShows(x_.get())) << "the desktop shows the pointer before the saver";
    int pid = program_.start("/s", "");
    // No motion at all: the window appearing under the pointer hides it.
    EXPECT_TRUE(cursorBecomes(false));
    screenWithHoles();
    nextHole();
    EXPECT_FALSE(CursorShows(x_.get())) << "the pointer showed again over the holes";
    // One jump of the real pointer by 141 pixels ends the saver.
    pointer(width_ / 2 + 100, height_ / 2 + 41);
    EXPECT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
    EXPECT_TRUE(cursorBecomes(true)) << "the pointer shows again on the desktop";
}

TEST_F(RealDisplayProgram, ThePointerStaysHiddenOverTheSaverAfterPassingOverThePrompt)
{
    storePassword("secret");
    int pid = program_.start("/s", "");
    ASSERT_TRUE(cursorBecomes(false));
    ASSERT_EQ(std::system("xdotool key space"), 0);
    ASSERT_TRUE(promptShows());
    // Over the prompt the arrow shows; back over the saver, behind the prompt, it does not.
    pointer(width_ / 2, height_ / 2);
    EXPECT_TRUE(cursorBecomes(true)) << "no arrow over the prompt";
    pointer(10, 10);
    EXPECT_TRUE(cursorBecomes(false)) << "the arrow stayed over the saver";
    EXPECT_EQ(program_.wait(pid, 500), std::nullopt);
}

TEST_F(RealDisplayProgram, ThePointerStaysWhereAClickLeftIt)
{
    pointer(300, 200);
    int pid = program_.start("/s", "");
    ASSERT_TRUE(cursorBecomes(false));
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    ASSERT_EQ(program_.wait(pid, 10000), std::optional<int>(0));
    // The press moved the pointer one pixel right and one up, and the program left it there.
    POINT after = pointerNow();
    EXPECT_EQ(after.x, 301);
    EXPECT_EQ(after.y, 199);
}

// How long the module's WAVE resource of that name plays.
long SoundLength(const char* name)
{
    for (std::size_t i = 0; i < PockmarkResourceCount; ++i) {
        const PLATFORMRESOURCE& resource = PockmarkResources[i];
        if (!IS_INTRESOURCE(resource.type) && !IS_INTRESOURCE(resource.name) &&
            std::strcmp(resource.type, "WAVE") == 0 && std::strcmp(resource.name, name) == 0) {
            auto sound = mmsystem::ParseWave(std::span<const std::uint8_t>(resource.data, resource.size));
            return sound ? static_cast<long>(sound->durationMs()) : -1;
        }
    }
    return -1;
}

// When the trace first shows a call of that name, in ms since the start; -1 if never.
long FirstCall(const std::string& trace, const std::string& name)
{
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::size_t blank = line.find(' ');
        if (blank != std::string::npos && line.compare(blank + 1, name.size() + 1, name + "(") == 0)
            return std::stol(line.substr(0, blank));
    }
    return -1;
}

TEST_F(RealDisplayProgram, WithSoundTenHolesTakeTheLengthOfTheirSounds)
{
    // Ten holes a cycle, and drawing unpaced, so that only the timer and the sounds set the pace.
    program_.ini("[ScreenSaver.Pockmark]\nSound=1\nMax_Bullets=10\n").env("POCKMARK_PACE", "0");
    int pid = program_.start("/s", "");
    // After the tenth hole the cycle blacks the screen out, with PatBlt.
    std::string trace = WaitFor([this] { return program_.lastTrace(); },
                                [](const std::string& now) { return FirstCall(now, "PatBlt") >= 0; }, 60s);
    program_.wait(pid, 0);
    long firstSound = FirstCall(trace, "sndPlaySound");
    long blackOut = FirstCall(trace, "PatBlt");
    ASSERT_GE(firstSound, 0);
    ASSERT_GT(blackOut, firstSound);
    const double hole = std::max(1000L, SoundLength("S1") + SoundLength("S2"));
    EXPECT_NEAR(blackOut - firstSound, 10 * hole, 0.05 * 10 * hole);
}

// The numbers in a traced argument such as "{{141, 367}, {173, 362}}" or "95".
std::vector<int> NumbersIn(const std::string& arg)
{
    std::string digits = arg;
    for (char& c : digits)
        if (c != '-' && (c < '0' || c > '9'))
            c = ' ';
    std::istringstream in(digits);
    std::vector<int> numbers;
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

// The pictures that the traced holes make on the desktop, one after the
// other: the desktop, then after each Ellipse and its eight Polylines.
std::vector<gdi::Surface> PicturesOfHoles(const gdi::Surface& desktop, const std::vector<std::string>& trace)
{
    SessionOptions options;
    options.width = desktop.width();
    options.height = desktop.height();
    options.trace = false;
    HeadlessSession session(options);
    HWND window = session.window();
    session.screen() = desktop;
    HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    std::vector<gdi::Surface> pictures{desktop};
    int cracks = 0;
    for (const TimedCall& timed : TimedCalls(trace)) {
        const TracedCall& call = timed.call;
        if (call.name == "Ellipse" && call.args.size() == 5) {
            Ellipse(dc, std::stoi(call.args[1]), std::stoi(call.args[2]), std::stoi(call.args[3]),
                    std::stoi(call.args[4]));
            cracks = 0;
        } else if (call.name == "Polyline" && call.args.size() == 3) {
            std::vector<int> numbers = NumbersIn(call.args[1]);
            std::vector<POINT> points;
            for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
                points.push_back(POINT{static_cast<std::int16_t>(numbers[i]), static_cast<std::int16_t>(numbers[i + 1])});
            Polyline(dc, points.data(), static_cast<int>(points.size()));
            if (++cracks == 8)
                pictures.push_back(session.screen());
        }
    }
    ReleaseDC(window, dc);
    return pictures;
}

TEST_F(RealDisplayProgram, EveryFrameShowsAHoleWholeOrNotAtAll)
{
    int pid = program_.start("/s", "");
    // The settled frames until the third hole is shot: a sample taken twice
    // alike, so that one caught while a frame is being sent is left out.
    std::vector<gdi::Surface> frames;
    gdi::Surface previous = screen();
    auto threeHoles = [this] {
        std::string trace = program_.lastTrace();
        std::size_t ellipses = 0;
        for (std::size_t at = trace.find(" Ellipse("); at != std::string::npos; at = trace.find(" Ellipse(", at + 1))
            ++ellipses;
        return ellipses >= 3;
    };
    WaitUntil([&] {
        gdi::Surface now = screen();
        if (now == previous && (frames.empty() || !(frames.back() == now)))
            frames.push_back(now);
        previous = std::move(now);
        return threeHoles();
    });
    moveThePointer();
    ASSERT_EQ(program_.wait(pid, 10000), std::optional<int>(0));

    std::vector<std::string> trace;
    std::istringstream lines(program_.readFile("run1/trace.txt"));
    for (std::string line; std::getline(lines, line);)
        trace.push_back(line);
    std::vector<gdi::Surface> pictures = PicturesOfHoles(desktop_, trace);
    ASSERT_GE(pictures.size(), 3u) << "fewer than two holes were shot";
    // Each frame is one of those pictures, and they come in order.
    std::size_t reached = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        std::size_t match = reached;
        while (match < pictures.size() && !(pictures[match] == frames[f]))
            ++match;
        ASSERT_LT(match, pictures.size()) << "frame " << f << " of " << frames.size()
                                          << " holds part of a hole (or a hole out of order)";
        reached = match;
    }
    EXPECT_GE(reached, 2u) << "the frames showed fewer than two holes";
}

}  // namespace

#endif
