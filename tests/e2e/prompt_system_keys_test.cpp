// The system keys at the real password prompt: the commands they ask for are
// dropped, so the prompt stays with what was typed, and Alt+Space shows the
// prompt's system menu with Close greyed.
#include "gdi/font.h"
#include "gdi/look.h"
#include "password/password.h"
#include "prompt_place.h"
#include "resources/resource_ids.h"
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PromptDialog = IDD_PASSWORDPROMPT;
constexpr int NoticeDialog = IDD_INVALIDPASSWORD;

std::string Protected(const std::string& password)
{
    char stored[PasswordBufferSize] = {};
    std::strncpy(stored, password.c_str(), PasswordMaxLength);
    NormalizePassword(stored);
    return std::string("[ScreenSaver.Pockmark]\nPWProtected=1\n[ScreenSaver]\nPassword=") + stored + "\n";
}

struct KeyCase {
    const char* name;
    const char* key;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class PromptSystemKey : public testing::TestWithParam<KeyCase> {};

// The password typed, then the key, then Return: the prompt was still there
// with the whole password in it, so Return ends the saver.
TEST_P(PromptSystemKey, KeepsThePromptAndWhatWasTyped)
{
    Program program;
    program.ini(Protected("Secret7"));
    ProgramRun run = program.run(
        "/s", std::string("1500 key A\n1600 text Secret7\n1700 key ") + GetParam().key + "\n1800 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(TimesOf(DialogsOpened(calls, PromptDialog)), std::vector<long>{1500});
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{1800});
}

INSTANTIATE_TEST_SUITE_P(Keys, PromptSystemKey,
                         testing::Values(KeyCase{"CtrlEscTheTaskList", "Ctrl+Escape"},
                                         KeyCase{"AltTabTheNextWindow", "Alt+Tab"},
                                         KeyCase{"ShiftAltTabThePreviousWindow", "Shift+Alt+Tab"},
                                         KeyCase{"AltEscTheNextWindow", "Alt+Escape"},
                                         KeyCase{"AltF4WithCloseGreyed", "Alt+F4"}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The notice drops them too: it ends only at the Return after them.
TEST(NoticeSystemKeys, KeepTheNoticeUntilItsOk)
{
    Program program;
    program.ini(Protected("Secret7"));
    ProgramRun run = program.run("/s", "1500 key A\n1600 text wrong\n1700 key Return\n1800 key Ctrl+Escape\n"
                                       "1850 key Alt+Tab\n1900 key Alt+Escape\n2000 key Return\n");
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    ASSERT_EQ(TimesOf(DialogsOpened(calls, NoticeDialog)), std::vector<long>{1700});
    std::vector<long> ends = TimesOf(CallsNamed(calls, "EndDialog"));
    EXPECT_EQ(ends, (std::vector<long>{2000, 2000})) << "the notice, then the prompt";
}

// Whether a menu text ('&' underlines its letter) stands on the shot in the
// ink colour, each pixel of its cells either ink where the font inks it or
// one ground colour.
bool ShowsText(const gdi::Surface& shot, const gdi::Rect& within, const std::string& text, gdi::Pixel ink)
{
    const gdi::Font& font = gdi::CaptionFont();
    const gdi::TextLayout layout = gdi::LayOutText(font, text, 1000, gdi::TextFormat{gdi::TextAlign::Left, false, true});
    const int width = layout.lines.front().width, height = layout.height();
    constexpr gdi::Pixel Paper = 0x123456;
    gdi::Surface pattern(width, height, Paper);
    gdi::look::PaintText(pattern, gdi::Region(pattern.bounds()), layout, 0, 0, ink, font);
    const gdi::Rect r = within.intersected(shot.bounds());
    for (int top = r.top; top + height <= r.bottom; ++top)
        for (int left = r.left; left + width <= r.right; ++left) {
            const gdi::Pixel ground = shot.pixel(left, top);
            bool match = ground != ink;
            for (int y = 0; match && y < height; ++y)
                for (int x = 0; match && x < width; ++x)
                    match = shot.pixel(left + x, top + y) == (pattern.pixel(x, y) == ink ? ink : ground);
            if (match)
                return true;
        }
    return false;
}

// Alt+Space in the prompt: its menu hangs below its system-menu box, Move
// selected, Close greyed with its shortcut, Switch To... with Ctrl+Esc.
// Escape takes it away and leaves the prompt as it was, password and all.
TEST(PromptSystemMenu, ShowsWithCloseGreyedAndGoesWithEscape)
{
    Program program;
    program.ticks(1).ini(Protected("Secret7"));
    ProgramRun run = program.run("/s", "1500 key A\n1600 text Secret7\n1650 shot typed\n1700 key Alt+Space\n"
                                       "1750 shot menu\n1800 key Down\n1850 shot down\n1900 key Escape\n"
                                       "1950 shot after\n2000 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{2000}) << "the password was still there";
    auto typed = run.shot("typed"), menu = run.shot("menu"), down = run.shot("down"), after = run.shot("after");
    ASSERT_TRUE(typed && menu && down && after);
    const gdi::Rect prompt = PromptRect(calls);
    ASSERT_FALSE(prompt.empty());
    using namespace gdi::look;
    EXPECT_TRUE(ShowsText(*menu, prompt, "&Move", kHighlightText));
    EXPECT_TRUE(ShowsText(*menu, prompt, "Alt+F4", kGrayText));
    EXPECT_TRUE(ShowsText(*menu, prompt, "Ctrl+Esc", kWindowText));
    EXPECT_FALSE(ShowsText(*menu, prompt, "&Size", kWindowText)) << "a dialog's menu has no Size";
    EXPECT_FALSE(ShowsText(*typed, prompt, "Ctrl+Esc", kWindowText));
    // Down lights Close, greyed: grey on the highlight, Move plain again.
    EXPECT_TRUE(ShowsText(*down, prompt, "&Move", kWindowText));
    EXPECT_FALSE(ShowsText(*down, prompt, "&Move", kHighlightText));
    EXPECT_TRUE(SameInside(*after, *typed, prompt));
}

}  // namespace
