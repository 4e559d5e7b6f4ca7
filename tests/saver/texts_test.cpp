// The texts of the string table in their buffers.
#include "host/entry.h"
#include "resources/resource_ids.h"
#include "settings/texts.h"

#include "support/session.h"
#include "traced_call.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Text {
    const char* buffer;
    const char* text;
};

class SaverTexts : public testing::Test {
protected:
    // The section buffer gets a marker text so that a test can tell whether LoadSaverTexts wrote
    // to it. Clearing the trace lets the order test treat each traced line as a load made by its
    // own call.
    SaverTexts()
    {
        SaverInstance = platform::kInstance;
        std::strcpy(SaverSection, "untouched");
        session.clearTrace();
    }
    // The section buffer is a global, so the marker must not stay behind for later tests.
    ~SaverTexts() { SaverSection[0] = 0; }

    HeadlessSession session;

    // The entries point at the global buffers and copy nothing, so a comparison sees what the
    // buffers hold at that moment. A test can build the list after a load or a reload with the
    // same effect.
    static std::vector<Text> Buffers()
    {
        return {
            {ProtectedKey, "PWProtected"},
            {SettingsFile, "control.ini"},
            {SharedSection, "ScreenSaver"},
            {PasswordKey, "Password"},
            {MismatchText, "The values for New Password and Retype New Password do not match.\n\nTry again."},
            {ChangePasswordCaption, "Change Password"},
            {WrongOldPasswordText,
             "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
            {HelpFailText,
             "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, "
             "and then try again."},
            {HelpFile, "control.hlp"},
        };
    }
};

// Comparing full strings also catches a text that was cut because its buffer is too small.
TEST_F(SaverTexts, LoadsTheNineTextsWhole)
{
    LoadSaverTexts();
    for (const Text& t : Buffers())
        EXPECT_STREQ(t.buffer, t.text);
    EXPECT_STREQ(SaverSection, "untouched") << "the entry loads the section, not this";
}

TEST_F(SaverTexts, LoadsInOrderWithEachBufferSize)
{
    LoadSaverTexts();
    std::vector<std::pair<std::string, std::string>> loads;
    // A call of another kind fails the test at once, so LoadSaverTexts may make no other traced
    // call. The argument count is asserted before the identifier at index 1 and the size at index
    // 3 are used.
    for (const TracedCall& call : ParseTracedCalls(session.traceLines())) {
        ASSERT_EQ(call.name, "LoadString");
        ASSERT_EQ(call.args.size(), 4u);
        loads.emplace_back(call.args[1], call.args[3]);
    }
    // The comparison depends on order: 1009 comes before 1008, and 1007 is not loaded. Numbers are
    // compared as the decimal texts found in the trace.
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, std::string>>{{"1000", "22"},
                                                                         {"1001", "13"},
                                                                         {"1002", "22"},
                                                                         {"1003", "16"},
                                                                         {"1004", "255"},
                                                                         {"1005", "30"},
                                                                         {"1006", "255"},
                                                                         {"1009", "13"},
                                                                         {"1008", "255"}}));
}

TEST_F(SaverTexts, LoadingAgainGivesTheSameTexts)
{
    LoadSaverTexts();
    // One buffer gets a wrong text and another is emptied, so the second load has to write both
    // again and cannot pass by leaving earlier contents alone.
    std::strcpy(HelpFile, "junk");
    std::strcpy(ProtectedKey, "");
    LoadSaverTexts();
    for (const Text& t : Buffers())
        EXPECT_STREQ(t.buffer, t.text);
}

TEST_F(SaverTexts, SectionLoadsWholeIntoItsBuffer)
{
    // The name has 20 characters, so the buffer needs at least 21 bytes for it to arrive whole.
    LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
    EXPECT_STREQ(SaverSection, "ScreenSaver.Pockmark");
}

}  // namespace
