// The xscreensaver hack: its options become the settings of a Windows
// directory of its own, and the saver runs with them.
#include "support/program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct HackCase {
    const char* options;
    const char* ini;
};

class XscreensaverHack : public ::testing::TestWithParam<HackCase> {};

TEST_P(XscreensaverHack, TurnsItsOptionsIntoSettingsAndRunsTheSaver)
{
    Program program;
    program.executable(POCKMARK_HACK).env("XDG_CONFIG_HOME", program.folder() + "/config");
    // The user's own control.ini stays as it was.
    program.ini("[ScreenSaver]\nPassword=SECREQ\n");
    ProgramRun run = program.run(GetParam().options, "1500 key Space\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Read(program.folder() + "/config/pockmark/xscreensaver/control.ini"), GetParam().ini);
    EXPECT_EQ(run.ini, "[ScreenSaver]\nPassword=SECREQ\n");
}

INSTANTIATE_TEST_SUITE_P(
    Options, XscreensaverHack,
    ::testing::Values(HackCase{"-root", "[ScreenSaver.Pockmark]\nMax_Bullets=5\nSound=0\nPWProtected=0\n"},
                      HackCase{"-root -holes 3 -sound", "[ScreenSaver.Pockmark]\nMax_Bullets=3\nSound=1\nPWProtected=0\n"},
                      HackCase{"-holes x;rm -sound -no-sound",
                               "[ScreenSaver.Pockmark]\nMax_Bullets=5\nSound=0\nPWProtected=0\n"}));

}  // namespace
