// Help from the change-password dialog: F1 and the Help button open the help
// window at the password topic over the dialog, the dialog's end closes it,
// a help file that cannot be used gives the help-failure message, and the
// help window can be moved by its caption and closed.
#include "config_session.h"
#include "gdi/look.h"
#include "kernel/relay.h"
#include "password/unlock.h"
#include "support/program.h"
#include "user/help.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr char kHelpFailText[] =
    "Not enough memory to start Help.\n\nQuit one or more applications to increase "
    "available memory, and then try again.";
constexpr unsigned long kPasswordTopic = 9000;

// Protection on, "Set Password..." and matching copies typed: the
// change-password dialog is open, ready for OK, from 500 ms on.
constexpr char kOpenChangePassword[] = "100 item 113\n200 item 112\n300 text pw\n400 key Tab\n500 text pw\n";

user::HelpTopic PasswordTopic()
{
    std::ifstream in(std::string(POCKMARK_SOURCE_DIR) + "/resources/control.hlp", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto topics = user::ParseHelpFile(text.str());
    if (!topics || !topics->count(kPasswordTopic))
        return {};
    return topics->at(kPasswordTopic);
}

// The texts the help window shows in its static controls.
std::vector<std::string> StaticTexts(HWND window)
{
    std::vector<std::string> texts;
    for (HWND child : user::Get(window).children)
        if (user::Get(child).className == "static")
            texts.push_back(user::Get(child).text);
    return texts;
}

// The WinHelp calls of a trace with that command and data, and their results.
std::vector<std::string> HelpCalls(const std::vector<std::string>& trace, const std::string& command,
                                   const std::string& data)
{
    std::vector<std::string> results;
    for (const TimedCall& help :
         CallsNamed(TimedCalls(trace), "WinHelp", ArgsAfterHandle({"\"control.hlp\"", command, data})))
        results.push_back(help.call.result);
    return results;
}

struct HelpCase {
    const char* name;
    const char* request;  // the script line that asks for help, at 600 ms
    const char* ending;   // the lines that end the dialog, from 700 ms on
    bool stored;          // whether the ending was OK
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class PasswordHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(PasswordHelp, OpensThePasswordTopicOverTheDialogAndGoesWithIt)
{
    const HelpCase& c = GetParam();
    ConfigSession config(
        {.script = std::string(kOpenChangePassword) + "600 " + c.request + "\n" + c.ending + "900 item 2\n",
         .helpFile = true});
    user::HelpTopic topic = PasswordTopic();
    ASSERT_FALSE(topic.text.empty());
    HWND dialog = 0;
    HWND help = 0;
    std::string caption;
    bool over = false;
    std::vector<std::string> texts;
    bool gone = false;
    auto opened = [&] {
        dialog = OpenDialog();
        caption = Caption(dialog);
        help = HelpWindow();
        over = help && Above(help, dialog);
        if (help)
            texts = StaticTexts(help);
        // The user clicks back into the dialog, which is still open.
        SetActiveWindow(dialog);
    };
    auto ended = [&] { gone = !IsWindow(help) && !HelpWindow() && !IsWindow(dialog); };
    ASSERT_EQ(config.run("/c", {{650, opened}, {850, ended}}), 1);
    ASSERT_NE(help, 0) << "no help window";
    EXPECT_EQ(caption, "Change Password");
    EXPECT_TRUE(over);
    EXPECT_EQ(texts, (std::vector<std::string>{topic.title, topic.text}));
    EXPECT_TRUE(gone);
    std::vector<std::string> trace = config.session().timedTraceLines();
    EXPECT_EQ(HelpCalls(trace, "1", "9000"), std::vector<std::string>{"1"});
    EXPECT_EQ(HelpCalls(trace, "2", "0"), std::vector<std::string>{"1"});
    EXPECT_EQ(IniValue(config.session().readIni(), "ScreenSaver", "Password").has_value(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Ways, PasswordHelp,
                         testing::Values(HelpCase{"F1ThenOk", "key F1", "700 key Return\n", true},
                                         HelpCase{"F1ThenCancel", "key F1", "700 key Escape\n", false},
                                         HelpCase{"HelpButtonThenOk", "item 109", "700 key Shift+Tab\n750 key Return\n",
                                                  true},
                                         HelpCase{"HelpButtonThenCancel", "item 109", "700 key Escape\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without help ever started, the dialog's end tells the help engine nothing.
TEST(PasswordHelpQuit, IsNotSentWhenHelpWasNeverStarted)
{
    Program program;
    ProgramRun run = program.run("/c", std::string(kOpenChangePassword) + "600 key Escape\n700 item 2\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(CallsNamed(TimedCalls(run.trace), "WinHelp").empty());
}

// Help once started counts as started for the rest of the run: a second
// opening of the dialog that asks for no help still tells the help engine at
// its end.
TEST(PasswordHelpQuit, IsSentAgainWhenTheDialogOpensOnceMore)
{
    ConfigSession config({.script = std::string(kOpenChangePassword) +
                                    "600 key F1\n700 key Escape\n800 item 112\n900 key Escape\n1000 item 2\n",
                          .helpFile = true});
    bool reopened = false;
    auto backToDialog = [] { SetActiveWindow(OpenDialog()); };
    auto second = [&] { reopened = Caption(OpenDialog()) == "Change Password" && !HelpWindow(); };
    ASSERT_EQ(config.run("/c", {{650, backToDialog}, {850, second}}), 1);
    EXPECT_TRUE(reopened);
    std::vector<std::string> trace = config.session().timedTraceLines();
    EXPECT_EQ(HelpCalls(trace, "1", "9000"), std::vector<std::string>{"1"});
    EXPECT_EQ(HelpCalls(trace, "2", "0").size(), 2u);
}

// The test program has no help file beside it, and the Windows directory has
// none: help cannot start, the message says so, and the dialog stays open.
TEST(MissingHelp, ShowsTheHelpFailureMessageAndTheDialogGoesOn)
{
    ConfigSession config(
        {.script = std::string(kOpenChangePassword) + "600 key F1\n700 key Return\n800 key Escape\n900 item 2\n"});
    ASSERT_EQ(user::FindHelpFile("control.hlp"), "") << "a help file is in reach of the test program";
    std::string caption, text, after;
    bool help = true;
    auto message = [&] {
        caption = Caption(OpenDialog());
        text = ItemText(OpenDialog(), -1);
        help = HelpWindow() != 0;
    };
    ASSERT_EQ(config.run("/c", {{650, message}, {750, [&] { after = Caption(OpenDialog()); }}}), 1);
    EXPECT_EQ(text, kHelpFailText);
    EXPECT_EQ(caption, SaverTitle);
    EXPECT_TRUE(caption.empty() || caption == "Pockmarks") << caption;
    EXPECT_FALSE(help);
    EXPECT_EQ(after, "Change Password");
    std::vector<std::string> trace = config.session().timedTraceLines();
    EXPECT_EQ(HelpCalls(trace, "1", "9000"), std::vector<std::string>{"0"});
    // A plain message box: MB_OK, no icon.
    std::vector<TimedCall> boxes = CallsNamed(TimedCalls(trace), "MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].call.args.at(3), "0");
}

struct BrokenCase {
    const char* name;
    std::string file;  // control.hlp in the Windows directory, found before the program's own
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenHelpFile : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenHelpFile, GivesTheHelpFailureMessage)
{
    Program program;
    std::ofstream(program.folder() + "/windows/control.hlp", std::ios::binary) << GetParam().file;
    ProgramRun run = program.run(
        "/c", std::string(kOpenChangePassword) + "600 key F1\n700 key Return\n800 key Escape\n900 item 2\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(HelpCalls(run.trace, "1", "9000"), std::vector<std::string>{"0"});
    std::vector<TimedCall> boxes = CallsNamed(TimedCalls(run.trace), "MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].call.args.at(1), kernel::relay::Call::Quote(kHelpFailText));
    EXPECT_EQ(boxes[0].call.args.at(2), "\"" + std::string(SaverTitle) + "\"");
    EXPECT_EQ(boxes[0].call.args.at(3), "0");
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenHelpFile,
                         testing::Values(BrokenCase{"Empty", ""},
                                         BrokenCase{"OtherTopicsOnly", "TOPIC 1 Other\nSome text.\n"},
                                         BrokenCase{"NotText", std::string("TOPIC 9000 A\n\0\1\2", 16)},
                                         BrokenCase{"TopicWithoutNumber", "TOPIC password\nText.\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the help window stands on a screen, as the help engine places it.
struct HelpPlace {
    gdi::Rect window;
    gdi::Rect client;
    gdi::Rect close;
};

HelpPlace MeasureHelpWindow(int width, int height)
{
    HeadlessSession session({.width = width, .height = height, .trace = false, .module = nullptr});
    std::filesystem::copy_file(std::string(POCKMARK_SOURCE_DIR) + "/resources/control.hlp",
                               session.windir() + "/control.hlp");
    HelpPlace place;
    if (!WinHelp(0, "control.hlp", HELP_CONTEXT, kPasswordTopic))
        return place;
    user::Window& help = user::Get(HelpWindow());
    place.window = help.rect;
    place.client = help.clientRect();
    for (HWND child : help.children)
        if (user::Get(child).className == "button")
            place.close = user::Get(child).rect;
    WinHelp(0, "control.hlp", HELP_QUIT, 0);
    return place;
}

bool SameIn(const gdi::Surface& a, const gdi::Surface& b, const gdi::Rect& area)
{
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, a.height()); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, a.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

TEST(HelpWindow, MovesByItsCaptionAndCloses)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    constexpr int kDx = 250;
    constexpr int kDy = 200;
    HelpPlace place = MeasureHelpWindow(kWidth, kHeight);
    ASSERT_FALSE(place.close.empty());
    // A point of the caption bar, clear of the system-menu box, and the centre of Close.
    int grabX = (place.window.left + place.window.right) / 2;
    int grabY = (place.window.top + place.client.top) / 2;
    int closeX = (place.close.left + place.close.right) / 2 + kDx;
    int closeY = (place.close.top + place.close.bottom) / 2 + kDy;
    ASSERT_LT(closeY, kHeight);

    Program program;
    program.screen(kWidth, kHeight);
    std::ostringstream script;
    script << "100 item 113\n200 item 112\n300 shot before\n400 key F1\n500 shot open\n"
           << "600 move " << grabX << ' ' << grabY << "\n610 down left\n620 move " << grabX + kDx << ' ' << grabY + kDy
           << "\n630 up left\n700 shot moved\n800 click " << closeX << ' ' << closeY << "\n900 shot closed\n"
           << "1000 item 2\n1100 item 2\n";
    ProgramRun run = program.run("/c", script.str());
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    auto before = run.shot("before"), open = run.shot("open"), moved = run.shot("moved"), closed = run.shot("closed");
    ASSERT_TRUE(before && open && moved && closed);

    gdi::Rect caption{place.window.left, place.window.top, place.window.right, place.client.top};
    gdi::Rect movedWindow = place.window.translated(kDx, kDy);
    // Open: the caption bar is where the help engine put it.
    EXPECT_EQ(open->pixel(grabX, grabY), gdi::look::kActiveCaption);
    EXPECT_FALSE(SameIn(*before, *open, caption));
    // Moved: the caption followed the mouse, and the old place looks as before.
    EXPECT_EQ(moved->pixel(grabX + kDx, grabY + kDy), gdi::look::kActiveCaption);
    EXPECT_TRUE(SameIn(*before, *moved, caption));
    EXPECT_FALSE(SameIn(*before, *moved, movedWindow));
    // Closed: what was under the moved window is back.
    EXPECT_TRUE(SameIn(*before, *closed, movedWindow));
}

}  // namespace
