// The real program's entry: the mode its command line chooses, what a copy of
// the saver leaves behind, the Pen Windows registration and the F1 filter.
#include "resources/resource_ids.h"
#include "support/program.h"
#include "trace_calls.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the program with a command line and a script of timed key events, then judges the run by
// its exit code and by the calls recorded in its trace. The parameterised tests take their cases
// from the table below each of them, turn the trace into a list with TimedCalls, and either count
// the calls that match a name and an argument or compare their positions through IndexOf. The lock
// test looks at folders on disk instead. Each run has a Program of its own, so no test depends on
// another's settings.
bool MadeTheSaverWindow(const std::vector<TimedCall>& calls)
{
    // The trace keeps the quotes around string arguments, so the class name has to be matched with
    // them. Arguments count from 0.
    return !CallsNamed(calls, "CreateWindowEx", ArgIs(1, "\"WindowsScreenSaverClass\"")).empty();
}

// Where the first call of that name stands in the trace; the size when none.
std::size_t IndexOf(const std::vector<TimedCall>& calls, const std::string& name, const CallTest& accept = {})
{
    // An empty accept lets the name alone decide; it is tested first so that it is not called when
    // empty.
    auto it = std::find_if(calls.begin(), calls.end(), [&](const TimedCall& timed) {
        return timed.call.name == name && (!accept || accept(timed.call));
    });
    // A call that is missing gets calls.size(), which in an order check counts as later than every
    // call that was found.
    return static_cast<std::size_t>(it - calls.begin());
}

// ---------------------------------------------------------------------------
// Modes

enum class Mode { Saver, ConfigureWithOwner, ConfigureAlone };

struct ModeCase {
    const char* name;
    std::string commandLine;
    Mode mode;
};

// gtest finds this overload by argument type and prints the case's name in its messages instead of
// the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public testing::TestWithParam<ModeCase> {};

// The saver ends on a key with 0; the configuration dialog, cancelled with
// Escape, with 1.
TEST_P(CommandLine, RunsTheModeItNames)
{
    const ModeCase& c = GetParam();
    const bool saver = c.mode == Mode::Saver;
    Program program;
    ProgramRun run = program.run(c.commandLine, saver ? "500 key A\n" : "500 key Escape\n");
    EXPECT_EQ(run.exitCode, saver ? 0 : 1) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    EXPECT_EQ(MadeTheSaverWindow(calls), saver);
    EXPECT_EQ(DialogsOpened(calls, IDD_CONFIGURE).size(), saver ? 0u : 1u);
    // Both configuration modes open the same dialog and end with 1; the single GetActiveWindow
    // call is what tells the one with an owner from the other.
    EXPECT_EQ(CallsNamed(calls, "GetActiveWindow").size(), c.mode == Mode::ConfigureWithOwner ? 1u : 0u);
}

// The slash or dash may be left out and case does not matter, but the letter must stand alone:
// "/s1" configures, as "x" and an empty line do. gtest needs the names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Switches, CommandLine,
                         testing::Values(ModeCase{"SlashS", "/s", Mode::Saver},
                                         ModeCase{"DashCapitalS", "-S", Mode::Saver},
                                         ModeCase{"BareS", "s", Mode::Saver},
                                         ModeCase{"SlashC", "/c", Mode::ConfigureWithOwner},
                                         ModeCase{"CapitalC", "C", Mode::ConfigureWithOwner},
                                         ModeCase{"Empty", "", Mode::ConfigureAlone},
                                         ModeCase{"OtherText", "x", Mode::ConfigureAlone},
                                         ModeCase{"SlashSWithADigit", "/s1", Mode::ConfigureAlone}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// What a second copy leaves

// Locks of earlier versions in /tmp that belong to this user's headless runs.
std::vector<std::string> OldLocksInTmp()
{
    // The user id in the prefix keeps other users' files out of the comparison.
    const std::string prefix = "pockmark-" + std::to_string(getuid()) + "-headless";
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp"))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to let two listings be
    // compared.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SecondCopy, NoLockIsLeftAnywhere)
{
    // With a runtime folder, and without one (where /tmp once held the lock).
    for (const char* runtime : {"set", ""}) {
        // "set" is only a marker and never becomes the variable's value: in that pass the
        // environment is left as Program makes it.
        SCOPED_TRACE(*runtime ? "XDG_RUNTIME_DIR set" : "XDG_RUNTIME_DIR empty");
        Program program;
        if (!*runtime)
            program.env("XDG_RUNTIME_DIR", "");
        // Locks that were there already are allowed; only a change made during the run fails the
        // test.
        const std::vector<std::string> before = OldLocksInTmp();
        ProgramRun run = program.run("/s", "100 key A\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // This form of is_empty throws when the folder does not exist, so the folder must be there
        // in both passes.
        EXPECT_TRUE(std::filesystem::is_empty(program.folder() + "/runtime"));
        EXPECT_EQ(OldLocksInTmp(), before);
    }
}

// ---------------------------------------------------------------------------
// Pen Windows

struct PenCase {
    const char* name;
    std::string commandLine;
    bool penWindows;
};

void PrintTo(const PenCase& c, std::ostream* out) { *out << c.name; }

class PenRegistration : public testing::TestWithParam<PenCase> {};

TEST_P(PenRegistration, HoldsFromBeforeTheSectionIsLoadedUntilTheModeHasEnded)
{
    const PenCase& c = GetParam();
    Program program;
    if (c.penWindows)
        program.env("POCKMARK_PENWINDOWS", "1");
    // Escape ends the saver (a key) with 0 and the configuration dialog with 1.
    ProgramRun run = program.run(c.commandLine, "500 key Escape\n");
    ASSERT_EQ(run.exitCode, c.commandLine == "/s" ? 0 : 1) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    const std::vector<TimedCall> registrations = CallsNamed(calls, "RegisterPenApp");
    // Without Pen Windows there must be no registration call at all, which leaves no order to
    // check.
    if (!c.penWindows) {
        EXPECT_TRUE(registrations.empty());
        return;
    }
    // This has to stop the test on failure, because the next lines index both entries.
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].call.args, (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(registrations[1].call.args, (std::vector<std::string>{"1", "0"}));
    // Argument 1 tells the two calls apart: "1" registers and "0" ends the registration.
    const std::size_t on = IndexOf(calls, "RegisterPenApp", ArgIs(1, "1"));
    const std::size_t off = IndexOf(calls, "RegisterPenApp", ArgIs(1, "0"));
    EXPECT_LT(on, IndexOf(calls, "LoadString", ArgIs(1, "1007")));
    // The mode's last call: the quit message, or the end of the dialog's procedure instance.
    const std::size_t modeEnds = c.commandLine == "/s"
                                     ? IndexOf(calls, "PostQuitMessage")
                                     : IndexOf(calls, "FreeProcInstance", ArgIs(0, "SCREENSAVERCONFIGUREDIALOG"));
    // If the mode's last call is missing, its index is calls.size() and this check fails.
    EXPECT_LT(modeEnds, off);
    EXPECT_LT(off, IndexOf(calls, "UnhookWindowsHook"));
}

INSTANTIATE_TEST_SUITE_P(Modes, PenRegistration,
                         testing::Values(PenCase{"SaverWithPenWindows", "/s", true},
                                         PenCase{"SaverWithout", "/s", false},
                                         PenCase{"ConfigureWithPenWindows", "/c", true},
                                         PenCase{"ConfigureWithout", "/c", false}),
                         [](const testing::TestParamInfo<PenCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// F1 where it has no effect

struct F1Case {
    const char* name;
    std::string commandLine;
    std::string script;
    int exitCode;
    int dialog;
};

void PrintTo(const F1Case& c, std::ostream* out) { *out << c.name; }

class F1WithoutHelp : public testing::TestWithParam<F1Case> {};

TEST_P(F1WithoutHelp, PostsTheHelpMessageToTheDialogWhichGoesOn)
{
    const F1Case& c = GetParam();
    Program program;
    // With protection on, the key at 500 in the "/s" case brings up the password prompt instead of
    // ending the saver.
    program.ini("[ScreenSaver.Pockmark]\nPWProtected=1\n");
    ProgramRun run = program.run(c.commandLine, c.script);
    ASSERT_EQ(run.exitCode, c.exitCode) << run.errors;
    const std::vector<TimedCall> calls = TimedCalls(run.trace);
    const std::vector<TimedCall> registered = CallsNamed(calls, "RegisterWindowMessage");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].call.args[0], "\"ScreenSaver.Pockmark\"");
    // The message's number is taken from what the registration returned in this same run, so the
    // test assumes no fixed value.
    const std::string helpMessage = registered[0].call.result;
    ASSERT_EQ(DialogsOpened(calls, c.dialog).size(), 1u);
    const std::vector<TimedCall> posted = CallsNamed(calls, "PostMessage", ArgIs(1, helpMessage));
    ASSERT_EQ(posted.size(), 1u);
    // Both scripts press F1 at 600, so a script with another time for it needs this number changed
    // too.
    EXPECT_EQ(posted[0].time, 600);
    EXPECT_EQ(posted[0].call.args[2], "0");
    EXPECT_EQ(posted[0].call.args[3], "0");
    const std::vector<TimedCall> fieldParents = CallsNamed(calls, "GetWindowWord", ArgIs(1, "-8"));
    ASSERT_FALSE(fieldParents.empty());
    // To the parent that the filter's walk up from the focused control reached.
    EXPECT_EQ(posted[0].call.args[0], fieldParents.back().call.result);
    EXPECT_TRUE(CallsNamed(calls, "WinHelp").empty());
}

// The prompt case needs its first key at 500 to have a dialog open when F1 comes. The key at 700
// then ends each run, which shows that the dialog still takes input after F1.
INSTANTIATE_TEST_SUITE_P(Dialogs, F1WithoutHelp,
                         testing::Values(F1Case{"PasswordPrompt", "/s", "500 key A\n600 key F1\n700 key Return\n", 0,
                                                IDD_PASSWORDPROMPT},
                                         F1Case{"ConfigurationDialog", "/c", "600 key F1\n700 key Escape\n", 1,
                                                IDD_CONFIGURE}),
                         [](const testing::TestParamInfo<F1Case>& info) { return info.param.name; });

}  // namespace
