// The unlock gate on the real program: protection on and off, the password
// prompt and its notice as the user sees them, and the trace that never holds
// a password.
#include "gdi/font.h"
#include "kernel/relay.h"
#include "password/password.h"
#include "prompt_place.h"
#include "resources/resource_ids.h"
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both roles of this value must stay the same colour: ShowsText draws its pattern's ink in it and
// looks for that same ink in the screenshot.
constexpr gdi::Pixel Black = 0;

// Runs a plain password through the program's own NormalizePassword, so that the ini holds a form
// the saver can compare with what is typed.
std::string StoredForm(const std::string& text)
{
    // The zero fill matters: strncpy writes no terminator once the text has PasswordMaxLength or
    // more characters, and the zeros behind the copied part then end the string.
    char buffer[PasswordBufferSize] = {};
    std::strncpy(buffer, text.c_str(), PasswordMaxLength);
    NormalizePassword(buffer);
    return buffer;
}

// Builds a control.ini with protection on. The switch goes into the saver's own section and the
// password into the shared [ScreenSaver] one. With nullopt no Password key is written at all,
// which is the state in which an empty entry is accepted.
std::string Protected(const std::optional<std::string>& password)
{
    std::string ini = "[ScreenSaver.Pockmark]\nPWProtected=1\n";
    if (password)
        ini += "[ScreenSaver]\nPassword=" + StoredForm(*password) + "\n";
    return ini;
}

// Stops at the first differing pixel outside rect. The loops run over a's size, so b must be at
// least as large; here both are shots of the same run.
bool DiffersOutside(const gdi::Surface& a, const gdi::Surface& b, const gdi::Rect& rect)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!rect.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// Whether the text stands somewhere on the screen in the dialog font: black
// exactly where its glyphs are inked, one other colour everywhere else in its
// cells.
bool ShowsText(const gdi::Surface& shot, const std::string& text)
{
    const gdi::Font& font = gdi::DialogFont();
    const int width = font.textWidth(text), height = font.height();
    constexpr gdi::Pixel Paper = 0xFFFFFF;
    // The pattern is as large as the text's cells and white before drawing, so a pixel of it is
    // black exactly where a glyph has ink.
    gdi::Surface pattern(width, height, Paper);
    font.draw(pattern, gdi::Region(pattern.bounds()), 0, 0, text, Black);
    for (int top = 0; top + height <= shot.height(); ++top)
        for (int left = 0; left + width <= shot.width(); ++left) {
            // The cell's top left pixel stands for the background, whatever its colour. A position
            // where that pixel is black is rejected, because ink and ground could not be told
            // apart there; text whose first glyph has ink in that corner would therefore not be
            // found.
            const gdi::Pixel ground = shot.pixel(left, top);
            bool match = ground != Black;
            // Both loops also test match, so a candidate position is dropped at its first wrong
            // pixel. Without that, each position of the screen would cost a full comparison of the
            // text's area.
            for (int y = 0; match && y < height; ++y)
                for (int x = 0; match && x < width; ++x)
                    match = shot.pixel(left + x, top + y) == (pattern.pixel(x, y) == Black ? Black : ground);
            if (match)
                return true;
        }
    return false;
}

// Argument 1, counted from 0, is the key name. The trace writes strings with their quotes, so the
// quotes belong to the value compared.
std::vector<TimedCall> PasswordReads(const std::vector<TimedCall>& calls)
{
    return CallsNamed(calls, "GetPrivateProfileString", ArgIs(1, "\"Password\""));
}

// ---------------------------------------------------------------------------
// Protection on and off

struct ProtectionCase {
    const char* name;
    // An empty string differs from none: it gives the program a control.ini with nothing in it.
    std::optional<std::string> ini;  // none: no control.ini at all
    bool on;
};

// gtest finds this overload through the argument's type and prints the case name where it would
// otherwise dump the struct's bytes.
void PrintTo(const ProtectionCase& c, std::ostream* out) { *out << c.name; }

class Protection : public testing::TestWithParam<ProtectionCase> {};

// No password is stored, so Return in a prompt allows.
TEST_P(Protection, OffClosesAtOnceWithoutReadingThePasswordOnAsksFirst)
{
    const ProtectionCase& c = GetParam();
    Program program;
    if (c.ini)
        program.ini(*c.ini);
    // Without protection key A closes the saver at 1500 and the Return is not needed. With it, key
    // A opens the prompt and the Return at 1600 answers it with an empty field.
    ProgramRun run = program.run("/s", "1500 key A\n1600 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(DialogsOpened(calls, IDD_PASSWORDPROMPT).size(), c.on ? 1u : 0u);
    EXPECT_EQ(PasswordReads(calls).size(), c.on ? 1u : 0u);
    // The braces make a list of one time, not a vector of that size, so a second close request
    // would fail the comparison too.
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{c.on ? 1600 : 1500});
}

// Any value but zero turns protection on, negative ones included, and the key counts only in the
// saver's own section: the same line under [ScreenSaver] leaves it off.
INSTANTIATE_TEST_SUITE_P(
    Settings, Protection,
    testing::Values(ProtectionCase{"NoFile", std::nullopt, false}, ProtectionCase{"EmptyFile", "", false},
                    ProtectionCase{"NoKey", "[ScreenSaver.Pockmark]\nSound=0\n", false},
                    ProtectionCase{"Zero", "[ScreenSaver.Pockmark]\nPWProtected=0\n", false},
                    ProtectionCase{"InTheSharedSection", "[ScreenSaver]\nPWProtected=1\n", false},
                    ProtectionCase{"One", "[ScreenSaver.Pockmark]\nPWProtected=1\n", true},
                    ProtectionCase{"Two", "[ScreenSaver.Pockmark]\nPWProtected=2\n", true},
                    ProtectionCase{"MinusOne", "[ScreenSaver.Pockmark]\nPWProtected=-1\n", true}),
    [](const testing::TestParamInfo<ProtectionCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The typed password

struct PasswordCase {
    const char* name;
    // The plain text, before StoredForm; the test also types it as the right answer in the second
    // attempt.
    std::optional<std::string> password;  // as set; none: no password stored
    std::string typed;
    bool right;
};

void PrintTo(const PasswordCase& c, std::ostream* out) { *out << c.name; }

class TypedPassword : public testing::TestWithParam<PasswordCase> {};

// A wrong password brings the notice, whose Return ends both dialogs; the
// next attempt then types the right one.
TEST_P(TypedPassword, EndsTheSaverOnlyWhenRight)
{
    const PasswordCase& c = GetParam();
    // Empty text gives no script line at all, so the field stays untouched before Return.
    auto typing = [](long time, const std::string& text) {
        return text.empty() ? std::string() : std::to_string(time) + " text " + text + "\n";
    };
    Program program;
    program.ini(Protected(c.password));
    // A right password closes at 1700 and the rest of the script goes unused. A wrong one brings
    // the notice at 1700, the Return at 1800 ends it and the prompt, key B asks again at 2500, and
    // the Return at 2700 closes. Where no password is stored, the second attempt types nothing.
    ProgramRun run = program.run("/s", "1500 key A\n" + typing(1600, c.typed) + "1700 key Return\n1800 key Return\n" +
                                           "2500 key B\n" + typing(2600, c.password.value_or("")) +
                                           "2700 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    const std::vector<long> prompts = c.right ? std::vector<long>{1500} : std::vector<long>{1500, 2500};
    EXPECT_EQ(TimesOf(DialogsOpened(calls, IDD_PASSWORDPROMPT)), prompts);
    EXPECT_EQ(DialogsOpened(calls, IDD_INVALIDPASSWORD).size(), c.right ? 0u : 1u);
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{c.right ? 1700 : 2700});
}

INSTANTIATE_TEST_SUITE_P(Passwords, TypedPassword,
                         testing::Values(PasswordCase{"RightInMixedCase", "Secret7", "sEcReT7", true},
                                         PasswordCase{"EmptyWhenNoneIsStored", std::nullopt, "", true},
                                         PasswordCase{"TextWhenNoneIsStored", std::nullopt, "abc", false},
                                         PasswordCase{"Wrong", "Secret7", "Secret8", false},
                                         PasswordCase{"EmptyWhenOneIsStored", "Secret7", "", false}),
                         [](const testing::TestParamInfo<PasswordCase>& info) { return info.param.name; });

// Each shot falls between two inputs, so it shows one settled state: prompt empty, prompt filled,
// notice up, both gone, and the second prompt before anything is typed.
TEST(WrongPassword, ShowsTheNoticeWhoseOkEndsBothAndTheNextPromptStartsEmpty)
{
    Program program;
    program.ticks(1).ini(Protected("Secret7"));
    ProgramRun run = program.run("/s",
                                 "1500 key A\n1550 shot first\n1600 text Secret8\n1650 shot typed\n"
                                 "1700 key Return\n1750 shot notice\n1800 key Return\n1850 shot after\n"
                                 "2500 key B\n2550 shot fresh\n2600 text Secret7\n2700 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    auto first = run.shot("first"), typed = run.shot("typed"), notice = run.shot("notice");
    auto after = run.shot("after"), fresh = run.shot("fresh");
    // The shots are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(first && typed && notice && after && fresh);

    EXPECT_FALSE(ShowsText(*typed, "Incorrect password;"));
    EXPECT_TRUE(ShowsText(*notice, "Incorrect password;"));
    // Finding the label while the prompt is up gives the later check its meaning: its absence at
    // 1850 then shows that the prompt closed, not that the search cannot find it.
    EXPECT_TRUE(ShowsText(*typed, "Password:"));
    // The notice's OK took the prompt with it.
    EXPECT_FALSE(ShowsText(*after, "Incorrect password;"));
    EXPECT_FALSE(ShowsText(*after, "Password:"));
    // The saver went on shooting: the tick at 2000 came with no dialog up.
    const std::vector<long> holes = TimesOf(CallsNamed(calls, "Ellipse"));
    // 2000 lies between the Return at 1800 that ended the dialogs and key B at 2500.
    EXPECT_NE(std::find(holes.begin(), holes.end(), 2000), holes.end());
    // The next prompt stands where the first did, its field as empty.
    const gdi::Rect prompt = PromptRect(calls);
    // This also shows that the comparison notices a filled field; only then does the equality of
    // first and fresh mean an empty one.
    EXPECT_FALSE(SameInside(*first, *typed, prompt)) << "the typed characters show as masks";
    EXPECT_TRUE(SameInside(*first, *fresh, prompt));
}

struct CancelCase {
    const char* name;
    // A script command without its time; the test puts 1600 in front.
    std::string cancel;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class PromptCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(PromptCancel, KeepsTheSaverRunningUntilTheNextAttempt)
{
    Program program;
    // With no password stored, the bare Return at 2600 is enough to allow the close.
    program.ini(Protected(std::nullopt));
    // The attempt starts with a move, so that the saver records a new origin where the
    // cancel left the pointer, whether a key or a click on Cancel ended the prompt.
    ProgramRun run =
        program.run("/s", "1500 move 330 240\n1600 " + GetParam().cancel + "\n2500 key B\n2600 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(TimesOf(DialogsOpened(calls, IDD_PASSWORDPROMPT)), (std::vector<long>{1500, 2500}));
    EXPECT_TRUE(DialogsOpened(calls, IDD_INVALIDPASSWORD).empty());
    // One request in the whole run: the cancelled prompt at 1600 posted none.
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{2600});
    const std::vector<long> holes = TimesOf(CallsNamed(calls, "Ellipse"));
    EXPECT_NE(std::find(holes.begin(), holes.end(), 2000), holes.end());
}

// Item 2 is IDCANCEL, the id that Windows gives a dialog's Cancel button.
INSTANTIATE_TEST_SUITE_P(Ways, PromptCancel,
                         testing::Values(CancelCase{"CancelButton", "item 2"}, CancelCase{"Escape", "key Escape"}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The prompt on the screen

TEST(PromptOnScreen, TheTimerKeepsShootingBehindIt)
{
    Program program;
    program.ticks(1).ini(Protected(std::nullopt));
    // The prompt is up from 1200 to 2400, so the tick at 2000 falls inside that time and between
    // the two shots.
    ProgramRun run = program.run("/s", "1200 key A\n1300 shot before\n2300 shot after\n2400 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    // The hole at 1000 is already in the first shot; the one at 2000 makes the difference checked
    // below.
    EXPECT_EQ(TimesOf(CallsNamed(calls, "Ellipse")), (std::vector<long>{1000, 2000}));
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{2400});
    auto before = run.shot("before"), after = run.shot("after");
    ASSERT_TRUE(before && after);
    const gdi::Rect prompt = PromptRect(calls);
    EXPECT_TRUE(DiffersOutside(*before, *after, prompt)) << "a hole appeared while the prompt was up";
    EXPECT_TRUE(SameInside(*before, *after, prompt)) << "and the prompt stayed whole";
}

TEST(PromptOnScreen, AltF4IsRefusedAndTheCloseItemIsGreyed)
{
    Program program;
    program.ini(Protected(std::nullopt));
    ProgramRun run = program.run("/s", "1500 key A\n1600 shot before\n1700 key Alt+F4\n1800 shot after\n"
                                       "1900 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(DialogsOpened(calls, IDD_PASSWORDPROMPT).size(), 1u);
    // Alt+F4 came at 1700, so a single request at 1900 means that Return alone closed the saver.
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{1900});
    // The trace writes the item id as a decimal number, hence to_string. One call is expected
    // because the prompt opens once.
    EXPECT_EQ(CallsNamed(calls, "EnableMenuItem", ArgIs(1, std::to_string(SC_CLOSE))).size(), 1u);
    auto before = run.shot("before"), after = run.shot("after");
    ASSERT_TRUE(before && after);
    // Only the prompt's rectangle is compared, so a hole shot elsewhere between the two shots does
    // not disturb the check.
    EXPECT_TRUE(SameInside(*before, *after, PromptRect(calls)));
}

TEST(PromptOnScreen, TheFieldTakesTwentyCharacters)
{
    Program program;
    program.ini(Protected("abcdefghijklmnopqrst"));
    // Types 25 letters, a to y, against a stored password of the first 20, a to t. The field has
    // to drop u to y for the two to match.
    ProgramRun run = program.run("/s", "1500 key A\n1600 text abcdefghijklmnopqrstuvwxy\n1700 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    std::vector<TimedCall> reads = CallsNamed(calls, "GetDlgItemText");
    ASSERT_EQ(reads.size(), 1u);
    // The trace keeps the length to itself; the close shows that 20 were kept.
    EXPECT_EQ(reads[0].call.result, "\"***\"");
    EXPECT_EQ(TimesOf(CloseRequests(calls)), std::vector<long>{1700});
}

// ---------------------------------------------------------------------------
// The trace

TEST(PasswordTrace, NeverShowsATypedOrStoredPassword)
{
    // Mixed case in both, so that the trace can be searched for the typed, the upper case and the
    // stored form separately.
    const std::string right = "Zebra7Qx", wrong = "Wombat9k";
    const std::string stored = StoredForm(right);
    Program program;
    program.ini(Protected(right));
    ProgramRun run = program.run("/s", "1500 key A\n1600 text " + wrong + "\n1700 key Return\n1800 key Return\n" +
                                           "2500 key B\n2600 text zEBRA7qX\n2700 key Return\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Guards the search below: had no password been read, a trace without secrets would prove
    // nothing.
    EXPECT_EQ(CallsNamed(TimedCalls(run.trace), "GetDlgItemText").size(), 2u) << "both passwords were read";

    // Quote gives the stored form as the trace would write it, escapes included. The outer quotes
    // are cut off below, so that it is also found inside a longer string.
    std::string quoted = kernel::relay::Call::Quote(stored);
    const std::vector<std::string> secrets = {right,  "ZEBRA7QX", "zEBRA7qX", wrong, "WOMBAT9K", stored,
                                              quoted.substr(1, quoted.size() - 2), StoredForm(wrong)};
    for (const std::string& line : run.trace)
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Nor its length, nor how the typed text compares with the stored one.
    for (const TimedCall& call : TimedCalls(run.trace)) {
        // A masked argument marks a call that handled a password. Its result could give away a
        // length or a comparison, so it has to be masked as well.
        bool passesPassword = std::find(call.call.args.begin(), call.call.args.end(), "\"***\"") !=
                              call.call.args.end();
        // Calls without a result have nothing to mask, and the result of WritePrivateProfileString
        // is exempt.
        if (passesPassword && call.call.name != "WritePrivateProfileString" && !call.call.result.empty()) {
            EXPECT_EQ(call.call.result, "\"***\"") << call.call.name;
        }
    }
}

}  // namespace
