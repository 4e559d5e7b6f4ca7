// The whole story in the real program: a password set and protection turned
// on in configuration mode, then the saver in the same Windows directory
// refusing a wrong password and ending on the right one.
#include "config_session.h"
#include "support/program.h"

#include <gtest/gtest.h>

namespace {

// What the dialogs of a resource that the saver opened ended with.
std::vector<std::string> DialogResults(const std::vector<std::string>& trace, int dialog)
{
    std::vector<std::string> results;
    for (const TimedCall& opened : DialogsOpened(TimedCalls(trace), dialog))
        results.push_back(opened.call.result);
    return results;
}

TEST(PasswordStory, TheSaverEndsOnlyOnThePasswordSetInConfiguration)
{
    Program program;
    ProgramRun configure = program.run("/c",
                                       "100 item 113\n200 item 112\n300 text Pock\n400 key Tab\n500 text pock\n"
                                       "600 key Return\n700 item 1\n");
    ASSERT_EQ(configure.exitCode, 1) << configure.errors;
    ASSERT_EQ(IniValue(configure.ini, "ScreenSaver.Pockmark", "PWProtected"), "1");
    ASSERT_EQ(IniValue(configure.ini, "ScreenSaver", "Password"), StoredForm("POCK"));

    // A key asks to close; a wrong password brings the notice, whose OK ends the
    // prompt; the saver runs on, and the next attempt takes the right password.
    program.ticks(1);
    ProgramRun saver = program.run("/s",
                                   "1500 key Space\n1600 text kcop\n1700 key Return\n1800 shot notice\n"
                                   "1900 key Return\n2500 shot running\n3500 key Space\n3600 text POCK\n"
                                   "3700 key Return\n");
    EXPECT_EQ(saver.exitCode, 0) << saver.errors;
    EXPECT_EQ(DialogResults(saver.trace, 2001), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(DialogResults(saver.trace, 2002), (std::vector<std::string>{"1"}));
    // The saver kept shooting between the two prompts: the screen is not the desktop.
    auto running = saver.shot("running");
    ASSERT_TRUE(running);
    EXPECT_NE(*running, DesktopPicture(640, 480));
    EXPECT_TRUE(saver.shot("notice"));
}

TEST(PasswordStory, OnlyWrongPasswordsKeepTheSaverRunning)
{
    Program program;
    program.ini("[ScreenSaver]\nPassword=" + StoredForm("pock") + "\n[ScreenSaver.Pockmark]\nPWProtected=1\n");
    ProgramRun saver = program.run(
        "/s", "1500 key Space\n1600 text pick\n1700 key Return\n1800 key Return\n2500 key Space\n2600 key Escape\n");
    // Nothing lets it close: the run ends only when the headless limit is reached.
    EXPECT_EQ(saver.exitCode, 124);
    EXPECT_EQ(DialogResults(saver.trace, 2001), (std::vector<std::string>{"0", "0"}));
}

}  // namespace
