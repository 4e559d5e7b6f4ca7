// The help engine: reading help files, finding them, and the help window
// that WinHelp opens and closes.
#include "support/session.h"
#include "user/help.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// One help file, given as its contents, and the complete set of topics expected from it, keyed by
// context number.
struct ParseCase {
    const char* name;
    std::string file;
    std::map<unsigned long, user::HelpTopic> topics;
};

// GoogleTest finds this by argument lookup and shows the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class HelpFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(HelpFileParse, GivesTheTopicsByContext)
{
    auto topics = user::ParseHelpFile(GetParam().file);
    ASSERT_TRUE(topics);
    // The loop below looks up expected topics alone, so a surplus topic would show up only in this
    // count.
    ASSERT_EQ(topics->size(), GetParam().topics.size());
    for (const auto& [context, expected] : GetParam().topics) {
        // Stops here with the missing context, since at() would throw.
        ASSERT_TRUE(topics->count(context)) << context;
        EXPECT_EQ(topics->at(context).title, expected.title);
        EXPECT_EQ(topics->at(context).text, expected.text);
    }
}

// Single line ends become spaces and a blank line parts paragraphs: "first", "second", blank,
// "third" gives "first second\n\nthird". The second case also shows that spaces around a line,
// comments inside a topic and blank lines at its end leave nothing in the text.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpFileParse,
    testing::Values(
        ParseCase{"LinesJoinIntoParagraphs",
                  "TOPIC 7 Title here\nfirst\nsecond\n\nthird\n",
                  {{7, {"Title here", "first second\n\nthird"}}}},
        ParseCase{"CommentsAndBlanksAreSkipped", "; a note\n\nTOPIC 1 A\n  one  \n; inside\n\n\n", {{1, {"A", "one"}}}},
        ParseCase{
            "WindowsLineEnds", "TOPIC 9000 Pass\r\nword one\r\nword two\r\n", {{9000, {"Pass", "word one word two"}}}},
        ParseCase{"SeveralTopics", "TOPIC 1 A\na\nTOPIC 2 B\nb\n", {{1, {"A", "a"}}, {2, {"B", "b"}}}},
        ParseCase{"ATopicWithoutText", "TOPIC 3 Empty\n", {{3, {"Empty", ""}}}}),
    [](const auto& info) { return std::string(info.param.name); });

class HelpFileRefused : public testing::TestWithParam<std::string> {};

TEST_P(HelpFileRefused, IsNotAHelpFile) { EXPECT_FALSE(user::ParseHelpFile(GetParam())); }

// The last file holds a zero byte at index 12. Its length is passed because a plain C string would
// end there, leaving "TOPIC 1 A\nte", which has the form of a readable file.
INSTANTIATE_TEST_SUITE_P(Files, HelpFileRefused,
                         testing::Values("", "; only a comment\n", "just some text\n", "TOPIC nine Title\ntext\n",
                                         std::string("TOPIC 1 A\nte\0xt\n", 15)));

// A headless platform with a Windows directory to put help files into.
class HelpEngine : public testing::Test {
protected:
    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is written
    // out and closed before put returns and the help engine looks for it.
    void put(const std::string& name, const std::string& text)
    {
        std::ofstream(session.windir() + "/" + name, std::ios::binary) << text;
    }

    // The top-level windows shown now.
    std::vector<HWND> shown() const
    {
        std::vector<HWND> windows;
        for (HWND top : user::ZOrder())
            if (IsWindowVisible(top))
                windows.push_back(top);
        return windows;
    }

    HeadlessSession session{SessionOptions{.trace = false, .module = nullptr}};
};

// A bare name is looked up in the Windows directory and a full path is taken as it stands.
// Whatever is not found, the empty name included, gives an empty string.
TEST_F(HelpEngine, FindsAHelpFileInTheWindowsDirectoryFirst)
{
    put("mine.hlp", "TOPIC 1 A\na\n");
    EXPECT_EQ(user::FindHelpFile("mine.hlp"), session.windir() + "/mine.hlp");
    EXPECT_EQ(user::FindHelpFile("missing.hlp"), "");
    EXPECT_EQ(user::FindHelpFile(""), "");
    EXPECT_EQ(user::FindHelpFile(session.windir() + "/mine.hlp"), session.windir() + "/mine.hlp");
    EXPECT_EQ(user::FindHelpFile(session.windir() + "/missing.hlp"), "");
}

// A WinHelp call that has to fail, with the file it finds.
struct FailCase {
    const char* name;
    const char* file;  // what is in the Windows directory, or null for nothing
    UINT command;
    DWORD context;
};

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

// HelpEngine already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HelpThatCannotStart : public HelpEngine, public testing::WithParamInterface<FailCase> {};

TEST_P(HelpThatCannotStart, AnswersFalseAndShowsNothing)
{
    const FailCase& c = GetParam();
    if (c.file)
        put("broken.hlp", c.file);
    EXPECT_FALSE(WinHelp(0, "broken.hlp", c.command, c.context));
    EXPECT_EQ(shown(), std::vector<HWND>{});
}

// Each row fails for a different reason. The second file is readable but has topic 1 while 9000 is
// asked for; the last has the topic asked for, which leaves the command as the reason to refuse.
INSTANTIATE_TEST_SUITE_P(Cases, HelpThatCannotStart,
                         testing::Values(FailCase{"NoFile", nullptr, HELP_CONTEXT, 9000},
                                         FailCase{"NoSuchContext", "TOPIC 1 A\na\n", HELP_CONTEXT, 9000},
                                         FailCase{"NotAHelpFile", "hello\n", HELP_INDEX, 0},
                                         FailCase{"UnknownCommand", "TOPIC 9000 A\na\n", 0x0009, 9000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The test puts no control.hlp in place, so quitting must succeed without a file to read.
TEST_F(HelpEngine, QuittingWithoutAWindowIsFine) { EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0)); }

// The second call must replace what the first one showed. Whether it reuses the window or opens a
// new one is left open: what counts is one visible window whose children carry the second topic's
// title and text and not the first one's text.
TEST_F(HelpEngine, ShowsTheTopicAndOnlyOneWindowAtATime)
{
    put("two.hlp", "TOPIC 1 First\none\nTOPIC 2 Second\ntwo\n");
    ASSERT_TRUE(WinHelp(0, "two.hlp", HELP_CONTEXT, 1));
    ASSERT_TRUE(WinHelp(0, "two.hlp", HELP_CONTEXT, 2));
    std::vector<HWND> windows = shown();
    ASSERT_EQ(windows.size(), 1u);
    std::vector<std::string> texts;
    for (HWND child : user::Get(windows[0]).children)
        texts.push_back(user::Get(child).text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Second"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "two"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "one"), texts.end());
}

// One way to close the help window. The function gets the window's handle, which a way that goes
// through WinHelp can ignore.
struct CloseCase {
    const char* name;
    void (*close)(HWND help);
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class HelpWindowClose : public HelpEngine, public testing::WithParamInterface<CloseCase> {};

TEST_P(HelpWindowClose, TakesTheWindowAway)
{
    put("one.hlp", "TOPIC 1 A\na\n");
    ASSERT_TRUE(WinHelp(0, "one.hlp", HELP_CONTEXT, 1));
    std::vector<HWND> windows = shown();
    ASSERT_EQ(windows.size(), 1u);
    GetParam().close(windows[0]);
    // Lets messages still in the queue run first, so a close that is finished later counts as
    // well.
    session.pump();
    // The handle itself must be gone: a window merely hidden would also be missing from shown().
    EXPECT_FALSE(IsWindow(windows[0]));
    EXPECT_EQ(shown(), std::vector<HWND>{});
}

// Apart from Quit, the messages are sent straight to the help window, so these cases don't depend
// on which window has the focus or where the pointer is.
INSTANTIATE_TEST_SUITE_P(
    Ways, HelpWindowClose,
    testing::Values(CloseCase{"Quit", [](HWND) { WinHelp(0, "one.hlp", HELP_QUIT, 0); }},
                    CloseCase{"CloseButton", [](HWND help) { SendMessage(help, WM_COMMAND, IDCANCEL, 0); }},
                    CloseCase{"Escape", [](HWND help) { SendMessage(help, WM_KEYDOWN, VK_ESCAPE, 0); }},
                    CloseCase{"SystemClose", [](HWND help) { SendMessage(help, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
