// The holes-per-cycle scroll bar of the configuration dialog: arrows and
// shaft clicked in the real program, every scroll code sent to the running
// dialog, and a thumb dragged with the number following it.
#include "config_session.h"
#include "resources/resource_ids.h"
#include "support/program.h"
#include "user/controls.h"
#include "user/window.h"

#include <gtest/gtest.h>

namespace {

struct ClickCase {
    int start;         // Max_Bullets before the run
    const char* part;  // where on the bar the click goes
    int holes;         // what OK writes afterwards
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.part << " at " << c.start; }

class ScrollClick : public testing::TestWithParam<ClickCase> {};

TEST_P(ScrollClick, OneClickThenOkWritesTheNewValue)
{
    const ClickCase& c = GetParam();
    Program program;
    program.ini("[ScreenSaver.Pockmark]\nMax_Bullets=" + std::to_string(c.start) + "\n");
    ProgramRun run = program.run("/c", "100 item 101 " + std::string(c.part) + "\n200 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Max_Bullets"), std::to_string(c.holes));
}

// Line steps of 1 and page steps of 2 that stop short of the ends. Page left
// at 1 and page right at 10 cannot be clicked: the thumb leaves no shaft on
// that side (the scroll codes themselves are covered below).
INSTANTIATE_TEST_SUITE_P(
    ArrowsAndShaft, ScrollClick,
    testing::Values(ClickCase{1, "left", 1}, ClickCase{2, "left", 1}, ClickCase{3, "left", 2},  // line left
                    ClickCase{8, "left", 7}, ClickCase{9, "left", 8}, ClickCase{10, "left", 9},
                    ClickCase{1, "right", 2}, ClickCase{2, "right", 3}, ClickCase{3, "right", 4},  // line right
                    ClickCase{8, "right", 9}, ClickCase{9, "right", 10}, ClickCase{10, "right", 10},
                    ClickCase{2, "pageleft", 2}, ClickCase{3, "pageleft", 1},  // page left
                    ClickCase{8, "pageleft", 6}, ClickCase{9, "pageleft", 7}, ClickCase{10, "pageleft", 8},
                    ClickCase{1, "pageright", 3}, ClickCase{2, "pageright", 4},  // page right
                    ClickCase{3, "pageright", 5}, ClickCase{8, "pageright", 10}, ClickCase{9, "pageright", 9}));

TEST(ScrollDrag, DraggingTheThumbToSevenWritesSeven)
{
    Program program;
    ProgramRun run = program.run("/c", "100 item 101 thumb=7\n200 item 1\n");
    ASSERT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(IniValue(run.ini, "ScreenSaver.Pockmark", "Max_Bullets"), "7");
}

struct CodeCase {
    const char* name;
    int start;
    WORD code;
    WORD thumb;  // the position the message carries
    int holes;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class ScrollCode : public testing::TestWithParam<CodeCase> {};

// Every scroll message shows the value again in the number and the thumb, so
// both are put out of step first.
TEST_P(ScrollCode, SetsTheValueAndShowsItInNumberAndThumb)
{
    const CodeCase& c = GetParam();
    ConfigSession config(
        {.script = "900 item 1\n", .ini = "[ScreenSaver.Pockmark]\nMax_Bullets=" + std::to_string(c.start) + "\n"});
    std::string number;
    int thumb = 0;
    auto scroll = [&] {
        HWND dialog = OpenDialog();
        HWND bar = GetDlgItem(dialog, IDC_HOLESSCROLLBAR);
        SetDlgItemText(dialog, IDC_HOLESNUMBER, "?");
        SetScrollPos(bar, SB_CTL, c.holes == 4 ? 9 : 4, TRUE);
        SendMessage(dialog, WM_HSCROLL, c.code, MAKELONG(c.thumb, bar));
        number = ItemText(dialog, IDC_HOLESNUMBER);
        thumb = GetScrollPos(bar, SB_CTL);
    };
    ASSERT_EQ(config.run("/c", {{100, scroll}}), 1);
    EXPECT_EQ(number, std::to_string(c.holes));
    EXPECT_EQ(thumb, c.holes);
    EXPECT_EQ(IniValue(config.session().readIni(), "ScreenSaver.Pockmark", "Max_Bullets"), std::to_string(c.holes));
}

INSTANTIATE_TEST_SUITE_P(Codes, ScrollCode,
                         testing::Values(CodeCase{"LineLeftAtOneStays", 1, SB_LINEUP, 0, 1},
                                         CodeCase{"PageLeftAtOneStays", 1, SB_PAGEUP, 0, 1},
                                         CodeCase{"PageLeftAtTwoStays", 2, SB_PAGEUP, 0, 2},
                                         CodeCase{"PageLeftAtThreeGivesOne", 3, SB_PAGEUP, 0, 1},
                                         CodeCase{"LineRightAtTenStays", 10, SB_LINEDOWN, 0, 10},
                                         CodeCase{"PageRightAtTenStays", 10, SB_PAGEDOWN, 0, 10},
                                         CodeCase{"PageRightAtNineStays", 9, SB_PAGEDOWN, 0, 9},
                                         CodeCase{"PageRightAtEightGivesTen", 8, SB_PAGEDOWN, 0, 10},
                                         CodeCase{"ThumbPositionTakesThePosition", 5, SB_THUMBPOSITION, 3, 3},
                                         CodeCase{"ThumbTrackTakesThePosition", 5, SB_THUMBTRACK, 7, 7},
                                         CodeCase{"TopLeavesTheValue", 5, SB_TOP, 9, 5},
                                         CodeCase{"BottomLeavesTheValue", 6, SB_BOTTOM, 2, 6},
                                         CodeCase{"EndScrollLeavesTheValue", 4, SB_ENDSCROLL, 8, 4},
                                         CodeCase{"AnUnknownCodeLeavesTheValue", 7, 9, 1, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The thumb dragged by the mouse, as the scroll bar reports it: the number
// shows the new value while the button is still down, and keeps it after.
TEST(ScrollDrag, TheNumberFollowsTheThumbDuringTheDrag)
{
    ConfigSession config({.script = "900 item 1\n"});
    std::string before, during, after;
    auto drag = [&] {
        HWND dialog = OpenDialog();
        HWND bar = GetDlgItem(dialog, IDC_HOLESSCROLLBAR);
        user::ScrollBarPoints points;
        ASSERT_TRUE(user::ScrollBarPartPoint(bar, "thumb=7", points));
        gdi::Rect client = user::Get(bar).clientRect();
        auto at = [&](int x, int y) { return MAKELONG(x - client.left, y - client.top); };
        before = ItemText(dialog, IDC_HOLESNUMBER);
        SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(points.x, points.y));
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, at(points.toX, points.toY));
        during = ItemText(dialog, IDC_HOLESNUMBER);
        SendMessage(bar, WM_LBUTTONUP, 0, at(points.toX, points.toY));
        after = ItemText(dialog, IDC_HOLESNUMBER);
    };
    ASSERT_EQ(config.run("/c", {{100, drag}}), 1);
    EXPECT_EQ(before, "5");
    EXPECT_EQ(during, "7");
    EXPECT_EQ(after, "7");
    EXPECT_EQ(IniValue(config.session().readIni(), "ScreenSaver.Pockmark", "Max_Bullets"), "7");
}

}  // namespace
