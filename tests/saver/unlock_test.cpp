// The unlock gate with its real password prompt and notice, on a headless
// platform driven by an input script: the answers, the keyboard in the
// prompt, where the prompt stands, and what it refuses.
#include "password/password.h"
#include "password/unlock.h"

#include "host/entry.h"
#include "host/exports.h"
#include "resources/pockmark_module.h"
#include "resources/resource_ids.h"
#include "settings/texts.h"
#include "support/session.h"
#include "traced_call.h"
#include "user/system_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The stored form of a password that was set to text.
std::string StoredForm(const std::string& text)
{
    // strncpy adds no terminator when the text fills the limit, so the zeroed buffer supplies it.
    // Longer texts are cut to PasswordMaxLength before they are normalised in place.
    char buffer[PasswordBufferSize] = {};
    std::strncpy(buffer, text.c_str(), PasswordMaxLength);
    NormalizePassword(buffer);
    return buffer;
}

// control.ini with the protection value (none: no key) and the stored
// password (none: no key).
std::string GateIni(const char* protection, const char* storedForm)
{
    // With both pointers null the text is empty, which stands for settings without either key. An
    // empty stored form is different: it writes a Password line with no value.
    std::string ini;
    if (protection)
        ini += "[ScreenSaver.Pockmark]\nPWProtected=" + std::string(protection) + "\n";
    if (storedForm)
        ini += "[ScreenSaver]\nPassword=" + std::string(storedForm) + "\n";
    return ini;
}

// A headless platform with the module's real dialogs and exports, the texts
// loaded as saver mode has them, and a full-screen window to own the prompt.
class Gate {
public:
    // Options is static because it runs while session_ is still being built, before the other
    // members can be used.
    explicit Gate(const std::string& script, int width = 640, int height = 480)
        : session_(Options(script, width, height))
    {
        // The instance handle must be set before the loads that use it, and the section name
        // before any request, since the protection value is looked up under it.
        SaverInstance = platform::kInstance;
        LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
        LoadSaverTexts();
        owner_ = session_.window();
    }

    void ini(const std::string& text) { session_.writeIni(text); }

    // The trace is cleared first, so calls() and opened() describe the latest request and not the
    // setup or an earlier one.
    std::int16_t ask()
    {
        session_.clearTrace();
        return RequestUnlock(owner_);
    }

    std::vector<TracedCall> calls() const { return ParseTracedCalls(session_.traceLines()); }

    // Counts the DialogBox calls whose second argument is the dialog's number in decimal. The size
    // check keeps a call with fewer arguments from being read out of range.
    std::size_t opened(int dialog) const
    {
        const std::vector<TracedCall> all = calls();
        return std::count_if(all.begin(), all.end(), [&](const TracedCall& c) {
            return c.name == "DialogBox" && c.args.size() > 1 && c.args[1] == std::to_string(dialog);
        });
    }

private:
    static SessionOptions Options(const std::string& script, int width, int height)
    {
        SessionOptions options;
        options.width = width;
        options.height = height;
        options.script = script;
        options.module = &PockmarkModule;
        return options;
    }

    HeadlessSession session_;
    HWND owner_ = 0;
};

// Looks at each dialog of the program once, from inside its modal loop, as
// soon as the first message for it arrives.
class DialogProbe {
public:
    // The callback is in place and the set of known dialogs is empty before the hook goes in, so
    // the first message it sees already meets the right state. The set must be cleared because it
    // is static and would otherwise keep window handles from an earlier probe.
    explicit DialogProbe(std::function<void(HWND dialog)> look)
    {
        Look() = std::move(look);
        Seen().clear();
        SetWindowsHook(WH_MSGFILTER, Filter);
    }
    // The hook goes first, so that no message can reach a callback that has been dropped.
    // Callbacks here capture locals of the test by reference, which is why they must not outlast
    // the probe.
    ~DialogProbe()
    {
        UnhookWindowsHook(WH_MSGFILTER, Filter);
        Look() = nullptr;
    }
    // A copy would share the static state, and its destructor would remove the hook while the
    // first probe still needs it.
    DialogProbe(const DialogProbe&) = delete;
    DialogProbe& operator=(const DialogProbe&) = delete;

private:
    // A hook procedure is a plain function with no room for user data, so the callback and the set
    // are static. That allows one live probe at a time: a second would replace the callback of the
    // first.
    static std::function<void(HWND)>& Look()
    {
        static std::function<void(HWND)> look;
        return look;
    }
    static std::set<HWND>& Seen()
    {
        static std::set<HWND> seen;
        return seen;
    }
    // Returning 0 lets the message go on to the dialog, so looking does not change what the input
    // script does.
    static LRESULT Filter(int code, WPARAM, LPMSG message)
    {
        if (code != MSGF_DIALOGBOX || !message)
            return 0;
        HWND dialog = message->hwnd;
        // The message may be for a control such as the password field, so the walk climbs while
        // the window is a child. It stops at the dialog itself; going further would lead to its
        // owner, because GetParent returns the owner of a window that is no child.
        while (dialog && (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD))
            dialog = GetParent(dialog);
        // insert reports true just for a new handle, which gives one look per dialog. The handle
        // is entered before the callback runs, so a message handled in the meantime cannot start a
        // second look.
        if (dialog && Seen().insert(dialog).second && Look())
            Look()(dialog);
        return 0;
    }
};

// The notice passes through the same probe, so the prompt is told apart by its password field.
bool IsPrompt(HWND dialog) { return GetDlgItem(dialog, IDC_PASSWORD) != 0; }

// ---------------------------------------------------------------------------
// Centring

struct CentreCase {
    RECT r;
    std::int16_t W;
    std::int16_t H;
    POINT origin;
};

void PrintTo(const CentreCase& c, std::ostream* out)
{
    *out << (c.r.right - c.r.left) << "x" << (c.r.bottom - c.r.top) << " at (" << c.r.left << ", " << c.r.top
         << ") on " << c.W << "x" << c.H;
}

class Centring : public testing::TestWithParam<CentreCase> {};

TEST_P(Centring, HalvesTruncateTowardZero)
{
    const CentreCase& c = GetParam();
    // The direction of rounding shows in odd sizes. Half of -257 truncates to -128 and gives 192,
    // where rounding down would give 191; half of -165 truncates to -82 and gives 158 instead of
    // 157.
    POINT origin = CentredOrigin(c.r, c.W, c.H);
    EXPECT_EQ(origin.x, c.origin.x);
    EXPECT_EQ(origin.y, c.origin.y);
}

// 257 x 165 on 640 x 480: 320 + (-128) and 240 + (-82), wherever it stood.
INSTANTIATE_TEST_SUITE_P(PromptOnVga, Centring,
                         testing::Values(CentreCase{{0, 0, 257, 165}, 640, 480, {192, 158}},
                                         CentreCase{{250, 175, 507, 340}, 640, 480, {192, 158}},
                                         CentreCase{{-40, -30, 217, 135}, 640, 480, {192, 158}}));

TEST(CentringEverySize, PutsTheCentreWithinHalfAPixelOfTheScreensCentre)
{
    // Both steps are odd, so the sizes alternate between odd and even. The rectangle starts at 5,
    // 7 to show that its old place has no influence. For width 1 the origin is 320 and the doubled
    // error is 1; for width 24 it is 308 and the error is 0.
    for (std::int16_t w = 1; w <= 700; w += 23)
        for (std::int16_t h = 1; h <= 500; h += 19) {
            POINT origin = CentredOrigin(RECT{5, 7, static_cast<std::int16_t>(5 + w), static_cast<std::int16_t>(7 + h)},
                                         640, 480);
            // Twice the centre, kept in whole pixels: off by no more than one.
            EXPECT_LE(std::abs(2 * origin.x + w - 640), 1) << w << "x" << h;
            EXPECT_LE(std::abs(2 * origin.y + h - 480), 1) << w << "x" << h;
        }
}

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class PromptPlace : public testing::TestWithParam<ScreenSize> {};

TEST_P(PromptPlace, IsCentredByTheSameRule)
{
    const ScreenSize s = GetParam();
    // Escape ends the modal loop; without it the prompt would have no input to finish on.
    Gate gate("100 key Escape\n", s.width, s.height);
    gate.ini(GateIni("1", nullptr));
    RECT seen{};
    int prompts = 0;
    // The callback runs inside ask(), while the prompt is still open, since its rectangle cannot
    // be read once the dialog has closed. The probe is declared after the gate and so is destroyed
    // before it.
    DialogProbe probe([&](HWND dialog) {
        if (IsPrompt(dialog)) {
            GetWindowRect(dialog, &seen);
            ++prompts;
        }
    });
    EXPECT_EQ(gate.ask(), 0);
    // Without exactly one look the rectangle would be still zero or of uncertain origin, so the
    // comparisons below depend on this.
    ASSERT_EQ(prompts, 1);
    // The rule uses the size of the rectangle and not its place, so applying it to a prompt that
    // is already centred must give back the same corner.
    POINT centred = CentredOrigin(seen, static_cast<std::int16_t>(s.width), static_cast<std::int16_t>(s.height));
    EXPECT_EQ(seen.left, centred.x);
    EXPECT_EQ(seen.top, centred.y);
    EXPECT_GT(seen.right - seen.left, 0);
}

// The last screen is smaller than the prompt, which then stands off its edges.
INSTANTIATE_TEST_SUITE_P(Screens, PromptPlace,
                         testing::Values(ScreenSize{640, 480}, ScreenSize{800, 600}, ScreenSize{1024, 768},
                                         ScreenSize{200, 150}));

// ---------------------------------------------------------------------------
// The gate's answers

struct AnswerCase {
    const char* name;
    const char* protection;  // PWProtected, or none
    const char* password;    // the password that was set, or none
    const char* script;
    std::int16_t answer;
    std::size_t prompts;
    std::size_t notices;
    // Added after normalising, so it can make the stored text longer than a password set through
    // StoredForm. Cases that leave it out add nothing.
    const char* storedTail = "";  // written after the stored form
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, AllowOnlyTheRightPasswordOrNoProtection)
{
    const AnswerCase& c = GetParam();
    Gate gate(c.script);
    // The string is a named local because GateIni takes a bare pointer into it. A case without a
    // password passes null, so that no Password key is written, which is not the same as writing
    // an empty one.
    const std::string stored = c.password ? StoredForm(c.password) + c.storedTail : std::string();
    gate.ini(GateIni(c.protection, c.password ? stored.c_str() : nullptr));
    EXPECT_EQ(gate.ask(), c.answer);
    EXPECT_EQ(gate.opened(IDD_PASSWORDPROMPT), c.prompts);
    EXPECT_EQ(gate.opened(IDD_INVALIDPASSWORD), c.notices);
    if (c.prompts == 0) {
        // Without a prompt the password is never read.
        for (const TracedCall& call : gate.calls())
            EXPECT_NE(call.name, "GetPrivateProfileString");
    }
}

// Exactly as long as the field allows, so one more character typed or stored goes past the limit.
constexpr char FirstTwenty[] = "abcdefghijklmnopqrst";

// A wrong answer needs a second key or click to end the notice, hence the extra step in those
// scripts; a right one closes the prompt alone. Items 1 and 2 are the OK and Cancel buttons. In
// the limit cases, 25 typed letters lose their last five in the field and still match, and the
// five letters stored after the twentieth character are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    testing::Values(
        AnswerCase{"NoSettingsAllow", nullptr, "Secret7", "", 1, 0, 0},
        AnswerCase{"ProtectionZeroAllows", "0", "Secret7", "", 1, 0, 0},
        AnswerCase{"ProtectionTwoCountsAsOn", "2", nullptr, "100 key Return\n", 1, 1, 0},
        AnswerCase{"EmptyMatchesNoPassword", "1", nullptr, "100 key Return\n", 1, 1, 0},
        AnswerCase{"TextWhenNoneIsStoredIsWrong", "1", nullptr, "100 text a\n200 key Return\n300 key Return\n", 0, 1,
                   1},
        AnswerCase{"RightInMixedCase", "1", "Secret7", "100 text sEcReT7\n200 key Return\n", 1, 1, 0},
        AnswerCase{"RightInCapitals", "1", "Secret7", "100 text SECRET7\n200 key Return\n", 1, 1, 0},
        AnswerCase{"Wrong", "1", "Secret7", "100 text Secret8\n200 key Return\n300 key Return\n", 0, 1, 1},
        AnswerCase{"EmptyWhenOneIsStored", "1", "Secret7", "100 key Return\n200 key Return\n", 0, 1, 1},
        AnswerCase{"OkButton", "1", "Secret7", "100 text secret7\n200 item 1\n", 1, 1, 0},
        AnswerCase{"CancelButton", "1", "Secret7", "100 text secret7\n200 item 2\n", 0, 1, 0},
        AnswerCase{"Escape", "1", "Secret7", "100 text secret7\n200 key Escape\n", 0, 1, 0},
        AnswerCase{"TabToOkThenSpace", "1", "Secret7", "100 text secret7\n200 key Tab\n300 key Space\n", 1, 1, 0},
        AnswerCase{"TabTwiceToCancelThenSpace", "1", "Secret7",
                   "100 text secret7\n200 key Tab\n300 key Tab\n400 key Space\n", 0, 1, 0},
        // Tabbing into the field selects its text, so typing replaces it.
        AnswerCase{"TabThriceBackToTheField", "1", "Secret7",
                   "100 text wrong\n200 key Tab\n300 key Tab\n400 key Tab\n500 text secret7\n600 key Return\n", 1,
                   1, 0},
        AnswerCase{"ShiftTabToCancelThenSpace", "1", "Secret7", "100 text secret7\n200 key Shift+Tab\n300 key Space\n",
                   0, 1, 0},
        AnswerCase{"NoticeEndsOnEscape", "1", "Secret7", "100 text nope\n200 key Return\n300 key Escape\n", 0, 1, 1},
        AnswerCase{"NoticeEndsOnItsOk", "1", "Secret7", "100 text nope\n200 key Return\n300 item 1\n", 0, 1, 1},
        AnswerCase{"TheFieldTakesTwentyCharacters", "1", FirstTwenty,
                   "100 text abcdefghijklmnopqrstuvwxy\n200 key Return\n", 1, 1, 0},
        AnswerCase{"OnlyTheFirstTwentyStoredCount", "1", FirstTwenty,
                   "100 text abcdefghijklmnopqrst\n200 key Return\n", 1, 1, 0, "QQQQQ"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// What the prompt refuses

class RefusedCommand : public testing::TestWithParam<WPARAM> {};

TEST_P(RefusedCommand, LeavesThePromptUpAndWaitingForThePassword)
{
    const WPARAM command = GetParam();
    // Alt+F4 too: the prompt's Close is greyed.
    Gate gate("100 key Alt+F4\n200 text Secret7\n300 key Return\n");
    // The prompt must survive both the scripted Alt+F4 and the command sent by the probe. The
    // password is typed only after them, so an answer of 1 shows that the same prompt was still
    // there to take it.
    gate.ini(GateIni("1", StoredForm("Secret7").c_str()));
    // Both flags start at the opposite of what is expected, so the test fails if the probe never
    // sees the prompt.
    bool closeEnabled = true;
    bool stillUp = false;
    DialogProbe probe([&](HWND dialog) {
        if (!IsPrompt(dialog))
            return;
        // Close is examined before the command is sent, so the result describes the prompt as it
        // was built. SendMessage returns after the command has been handled, which makes the check
        // that follows immediate.
        closeEnabled = user::CloseEnabled(dialog);
        SendMessage(dialog, WM_SYSCOMMAND, command, 0);
        stillUp = IsWindow(dialog) && IsWindowVisible(dialog);
    });
    EXPECT_EQ(gate.ask(), 1);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(stillUp);
    // One opening rules out a prompt that closed on the command and was then shown again.
    EXPECT_EQ(gate.opened(IDD_PASSWORDPROMPT), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommand, testing::Values(SC_CLOSE, SC_TASKLIST, SC_HOTKEY));

// The dialog procedures' answers that depend on nothing but the message and
// the two flags; none of these touches the dialog.
struct ProcCase {
    const char* name;
    BOOL (*proc)(HWND, UINT, WPARAM, LPARAM);
    WORD flag;  // NoticeUp for the prompt, NoticeEnding for the notice
    UINT message;
    WPARAM wParam;
    BOOL handled;
};

void PrintTo(const ProcCase& c, std::ostream* out) { *out << c.name; }

class DialogAnswers : public testing::TestWithParam<ProcCase> {
protected:
    // The flags are globals that the dialog procedures read, so leaving one set would change the
    // answers in later tests.
    void TearDown() override
    {
        NoticeUp = 0;
        NoticeEnding = 0;
    }
};

TEST_P(DialogAnswers, HoldTheActivationAndDropTheSwitchingCommands)
{
    const ProcCase& c = GetParam();
    // The case's flag goes to the procedure under test and the other one is cleared, so an answer
    // cannot depend on a flag the case does not mention.
    NoticeUp = c.proc == DLGGETPASSWORD ? c.flag : 0;
    NoticeEnding = c.proc == DLGINVALIDPASSWORD ? c.flag : 0;
    // A dialog procedure may return any nonzero value for a handled message, so both sides are
    // reduced to true or false. The procedures are called directly, without a window behind the
    // handle.
    EXPECT_EQ(c.proc(0x0777, c.message, c.wParam, 0) != 0, c.handled != 0);
}

// For the activation messages a wParam of 0 means the window is losing activation, and TRUE claims
// the message as handled. The prompt claims it until its notice is up, and the notice until it is
// ending, because the next window could not take over otherwise. Window switching follows the same
// flag in the prompt, but Close stays refused there even under the notice, while the notice itself
// lets Close through.
INSTANTIATE_TEST_SUITE_P(
    Messages, DialogAnswers,
    testing::Values(
        ProcCase{"PromptHoldsActivate", DLGGETPASSWORD, 0, WM_ACTIVATE, 0, TRUE},
        ProcCase{"PromptHoldsActivateApp", DLGGETPASSWORD, 0, WM_ACTIVATEAPP, 0, TRUE},
        ProcCase{"PromptHoldsNcActivate", DLGGETPASSWORD, 0, WM_NCACTIVATE, 0, TRUE},
        ProcCase{"PromptLetsGoToItsNotice", DLGGETPASSWORD, 1, WM_NCACTIVATE, 0, FALSE},
        ProcCase{"PromptTakesActivation", DLGGETPASSWORD, 0, WM_ACTIVATE, 1, FALSE},
        ProcCase{"PromptDropsNextWindow", DLGGETPASSWORD, 0, WM_SYSCOMMAND, SC_NEXTWINDOW, TRUE},
        ProcCase{"PromptDropsPrevWindow", DLGGETPASSWORD, 0, WM_SYSCOMMAND, SC_PREVWINDOW, TRUE},
        ProcCase{"PromptPassesNextWindowUnderItsNotice", DLGGETPASSWORD, 1, WM_SYSCOMMAND, SC_NEXTWINDOW, FALSE},
        ProcCase{"PromptPassesPrevWindowUnderItsNotice", DLGGETPASSWORD, 1, WM_SYSCOMMAND, SC_PREVWINDOW, FALSE},
        ProcCase{"PromptDropsCloseUnderItsNotice", DLGGETPASSWORD, 1, WM_SYSCOMMAND, SC_CLOSE, TRUE},
        ProcCase{"PromptPassesOtherCommands", DLGGETPASSWORD, 0, WM_SYSCOMMAND, SC_MINIMIZE, FALSE},
        ProcCase{"PromptIgnoresOtherControls", DLGGETPASSWORD, 0, WM_COMMAND, IDC_PASSWORD, FALSE},
        ProcCase{"NoticeHoldsNcActivate", DLGINVALIDPASSWORD, 0, WM_NCACTIVATE, 0, TRUE},
        ProcCase{"NoticeLetsGoWhenEnding", DLGINVALIDPASSWORD, 1, WM_NCACTIVATE, 0, FALSE},
        ProcCase{"NoticeTakesNcActivation", DLGINVALIDPASSWORD, 0, WM_NCACTIVATE, 1, FALSE},
        ProcCase{"NoticeDropsNextWindow", DLGINVALIDPASSWORD, 0, WM_SYSCOMMAND, SC_NEXTWINDOW, TRUE},
        ProcCase{"NoticeDropsTaskList", DLGINVALIDPASSWORD, 0, WM_SYSCOMMAND, SC_TASKLIST, TRUE},
        ProcCase{"NoticeDropsHotKey", DLGINVALIDPASSWORD, 0, WM_SYSCOMMAND, SC_HOTKEY, TRUE},
        ProcCase{"NoticePassesClose", DLGINVALIDPASSWORD, 0, WM_SYSCOMMAND, SC_CLOSE, FALSE}),
    [](const testing::TestParamInfo<ProcCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The prompt's build-up, in its order

TEST(PromptStart, SetsIconCaptionPlaceLimitShowAndGreysClose)
{
    Gate gate("100 key Escape\n");
    gate.ini(GateIni("1", nullptr));
    gate.ask();
    // The list is both the filter and the expected order. Calls with other names may come between
    // these without failing the test, but a repeated or misplaced one of these does.
    const std::vector<std::string> wanted = {"LoadIcon",   "SendDlgItemMessage", "SetWindowText", "GetWindowRect",
                                             "GetSystemMetrics", "GetSystemMetrics", "MoveWindow", "GetDlgItem",
                                             "PostMessage", "ShowWindow", "GetSystemMenu", "EnableMenuItem"};
    std::vector<TracedCall> start;
    for (const TracedCall& call : gate.calls()) {
        if (std::find(wanted.begin(), wanted.end(), call.name) != wanted.end())
            start.push_back(call);
        // Stopping at the first EnableMenuItem ends the build-up, so calls made later in the
        // prompt's life under the same names are left out.
        if (call.name == "EnableMenuItem")
            break;
    }
    // Asserted because the checks below index by position and would otherwise look at the wrong
    // calls.
    ASSERT_EQ(CallNames(start), wanted);
    EXPECT_EQ(start[0].args, (std::vector<std::string>{"0x0000", std::to_string(32515)}));  // IDI_EXCLAMATION
    EXPECT_EQ(start[1].args[1], "108");
    EXPECT_EQ(start[2].args[1], "\"" + std::string(SaverTitle) + "\"");
    EXPECT_EQ(start[4].args[0], std::to_string(SM_CXSCREEN));
    EXPECT_EQ(start[5].args[0], std::to_string(SM_CYSCREEN));
    EXPECT_EQ(start[6].args.back(), "0");  // no repaint
    EXPECT_EQ(start[7].args[1], std::to_string(IDC_PASSWORD));
    // The target of the message must be the handle that GetDlgItem returned just before. The limit
    // of 20 is what makes longer typing stop at the length the stored password is cut to.
    EXPECT_EQ(start[8].args, (std::vector<std::string>{start[7].result, std::to_string(EM_LIMITTEXT), "20", "0"}));
    EXPECT_EQ(start[9].args[1], std::to_string(SW_SHOWNORMAL));
    // The menu is the one returned by GetSystemMenu, and 3 combines MF_GRAYED (1) with MF_DISABLED
    // (2).
    EXPECT_EQ(start[11].args, (std::vector<std::string>{start[10].result, std::to_string(SC_CLOSE), "3"}));
}

}  // namespace
