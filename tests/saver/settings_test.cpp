// The settings in "control.ini": reads with their defaults and limits, the
// write-back of the configuration dialog, and the stored password.
#include "host/entry.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "settings/texts.h"

#include "support/session.h"
#include "traced_call.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A headless platform with the module's texts loaded, as either mode has them.
class SettingsStore {
public:
    // The handle is set first because LoadString takes it, and the section name and LoadSaverTexts
    // follow because the settings code works from those texts. The settings record is a global, so
    // it is reset here as well as in the destructor to keep values from passing between tests. The
    // trace is cleared last, which leaves it holding the calls of the test body without these
    // loads.
    SettingsStore()
    {
        SaverInstance = platform::kInstance;
        LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
        LoadSaverTexts();
        SaverSettings = SaverSettingsRecord{};
        session.clearTrace();
    }
    ~SettingsStore() { SaverSettings = SaverSettingsRecord{}; }

    HeadlessSession session;
};

struct ReadCase {
    const char* name;
    std::optional<std::string> ini;  // none: no file at all
    std::int16_t holes;
    std::int16_t sound;
    std::int16_t protection;
    std::string password;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class SettingsReads : public testing::TestWithParam<ReadCase> {
protected:
    SettingsStore store;
};

// Each case checks the three numbers and the password against one ini text. A case without a text
// writes no file, which is different from an empty file or a missing section, though all are
// expected to give the defaults.
TEST_P(SettingsReads, GiveTheStoredValueOrTheDefault)
{
    const ReadCase& c = GetParam();
    if (c.ini)
        store.session.writeIni(*c.ini);
    EXPECT_EQ(ReadHolesPerCycle(), c.holes);
    EXPECT_EQ(ReadSound(), c.sound);
    EXPECT_EQ(ReadProtection(), c.protection);
    char password[PasswordBufferSize];
    // The buffer starts full of 'x' with no terminator, so even the cases that expect an empty
    // password show that the read wrote to it and ended the string.
    std::memset(password, 'x', sizeof password);
    ReadStoredPassword(password);
    EXPECT_EQ(std::string(password), c.password);
}

std::string Saver(const std::string& lines) { return "[ScreenSaver.Pockmark]\n" + lines; }

// The hole count is held to 1 to 10, with 5 when the key is missing or empty. Text that is no
// number counts as 0 and so gives 1, while "7abc" gives 7. The value 40000 becomes -25536 in
// sixteen bits, which is below the range and gives 1. Sound and protection have no such limits: 2
// and -1 come back as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReads,
    testing::Values(
        ReadCase{"NoFile", std::nullopt, 5, 0, 0, ""},
        ReadCase{"NoSection", "[Other]\nMax_Bullets=7\nSound=1\nPWProtected=1\nPassword=ABC\n", 5, 0, 0, ""},
        ReadCase{"AllSet", Saver("Max_Bullets=7\nSound=1\nPWProtected=1\n") + "[ScreenSaver]\nPassword=b#\n", 7, 1, 1,
                 "b#"},
        ReadCase{"HolesZero", Saver("Max_Bullets=0\n"), 1, 0, 0, ""},
        ReadCase{"HolesNegative", Saver("Max_Bullets=-3\n"), 1, 0, 0, ""},
        ReadCase{"HolesOne", Saver("Max_Bullets=1\n"), 1, 0, 0, ""},
        ReadCase{"HolesTen", Saver("Max_Bullets=10\n"), 10, 0, 0, ""},
        ReadCase{"HolesEleven", Saver("Max_Bullets=11\n"), 10, 0, 0, ""},
        ReadCase{"HolesBeyondSixteenBits", Saver("Max_Bullets=40000\n"), 1, 0, 0, ""},
        ReadCase{"HolesEmpty", Saver("Max_Bullets=\n"), 5, 0, 0, ""},
        ReadCase{"HolesNotANumber", Saver("Max_Bullets=abc\n"), 1, 0, 0, ""},
        ReadCase{"HolesWithTrailingText", Saver("Max_Bullets=7abc\n"), 7, 0, 0, ""},
        ReadCase{"SoundTwo", Saver("Sound=2\n"), 5, 2, 0, ""},
        ReadCase{"ProtectionAsStored", Saver("PWProtected=-1\n"), 5, 0, -1, ""},
        ReadCase{"NamesIgnoreCase", "[screensaver.POCKMARK]\nmax_bullets=3\nSOUND=1\n", 3, 1, 0, ""},
        ReadCase{"PasswordInTheWrongSection", Saver("Password=ABC\n"), 5, 0, 0, ""},
        ReadCase{"PasswordCutToTwenty", "[ScreenSaver]\nPassword=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", 5, 0, 0,
                 "ABCDEFGHIJKLMNOPQRST"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteBackCase {
    const char* name;
    // Any nonzero value counts as ticked, so the case with 2 expects the text "1" and not "2".
    BOOL soundChecked;
    std::int16_t protection;
    std::int16_t holes;
    const char* sound;  // texts written, in order
    const char* protectionText;
    const char* holesText;
};

void PrintTo(const WriteBackCase& c, std::ostream* out) { *out << c.name; }

class SettingsWriteBack : public testing::TestWithParam<WriteBackCase> {
protected:
    SettingsStore store;
};

TEST_P(SettingsWriteBack, WritesSoundProtectionAndHolesInThatOrder)
{
    const WriteBackCase& c = GetParam();
    // The old values differ from what the cases write, so reading the new ones back proves that
    // the lines were replaced.
    store.session.writeIni(Saver("Sound=2\nPWProtected=9\nMax_Bullets=3\n"));
    // The record starts with sound 2, which no case expects afterwards. The result must therefore
    // come from the check box argument, and the record must be updated along with the ini text.
    SaverSettings = SaverSettingsRecord{c.holes, 2, c.protection};

    WriteBackSettings(c.soundChecked);

    EXPECT_EQ(SaverSettings.sound, c.soundChecked ? 1 : 0);
    std::vector<std::vector<std::string>> writes;
    // Other traced calls are passed over, but the writes keep their order, so one comparison
    // covers their number, order and arguments.
    for (const TracedCall& call : ParseTracedCalls(store.session.traceLines()))
        if (call.name == "WritePrivateProfileString")
            writes.push_back(call.args);
    // The trace keeps the quotation marks around text arguments, so the expected texts need them
    // too.
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    const std::string section = quoted("ScreenSaver.Pockmark");
    const std::string file = quoted("control.ini");
    EXPECT_EQ(writes, (std::vector<std::vector<std::string>>{
                          {section, quoted("Sound"), quoted(c.sound), file},
                          {section, quoted("PWProtected"), quoted(c.protectionText), file},
                          {section, quoted("Max_Bullets"), quoted(c.holesText), file},
                      }));
    // What was written reads back.
    EXPECT_EQ(ReadSound(), c.soundChecked ? 1 : 0);
    EXPECT_EQ(ReadProtection(), c.protection);
    EXPECT_EQ(ReadHolesPerCycle(), c.holes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWriteBack,
                         testing::Values(WriteBackCase{"SevenSoundOn", TRUE, 0, 7, "1", "0", "7"},
                                         WriteBackCase{"OneSoundOff", FALSE, 1, 1, "0", "1", "1"},
                                         WriteBackCase{"AnyTrueIsTicked", 2, 1, 10, "1", "1", "10"},
                                         WriteBackCase{"ProtectionAsHeld", FALSE, -2, 5, "0", "-2", "5"}),
                         [](const testing::TestParamInfo<WriteBackCase>& info) {
                             return std::string(info.param.name);
                         });

class StoredPassword : public testing::Test {
protected:
    SettingsStore store;

    // Returning the buffer as a string relies on ReadStoredPassword ending the text, since the
    // buffer is not initialised.
    std::string Read()
    {
        char buffer[PasswordBufferSize];
        ReadStoredPassword(buffer);
        return buffer;
    }
};

TEST_F(StoredPassword, WrittenToTheSharedSectionAndReadBack)
{
    store.session.writeIni("[ScreenSaver]\nPassword=OLD\n");
    WriteStoredPassword("b#");
    EXPECT_EQ(Read(), "b#");
    // This read uses literal section, key and file names instead of the loaded texts. It would
    // catch a write and a read that agree with each other but both use the wrong place.
    char raw[PasswordBufferSize] = {};
    GetPrivateProfileString("ScreenSaver", "Password", "", raw, sizeof raw, "control.ini");
    EXPECT_STREQ(raw, "b#");
    WriteStoredPassword("");
    EXPECT_EQ(Read(), "") << "the empty value means no password";
}

TEST_F(StoredPassword, NeverTracedInPlainText)
{
    // Both directions are exercised before the trace is searched, as either call could carry the
    // password as an argument or a result. The search takes in whole lines, not just parsed
    // arguments.
    WriteStoredPassword("b#");
    Read();
    for (const std::string& line : store.session.traceLines())
        EXPECT_EQ(line.find("b#"), std::string::npos) << line;
}

}  // namespace
