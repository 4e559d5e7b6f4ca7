// The string table: every text exact, cut to small buffers, and the answers
// for strings that are not there.
#include "resource_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Both parameterized tests load each row through the module's instance: one with the row's own
// buffer size, the other with sizes around the text's length. `characters` and LoadString's result
// leave out the terminator, so 1001 with its 11 characters needs 12 bytes and has 13.
struct StringCase {
    UINT id;
    const char* text;
    int characters;  // as the saver's texts are counted
    int bufferSize;  // the saver's buffer for it, which the whole text fits
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << "string " << c.id; }

// A line break counts as one character: 1004 is 65 characters, two line breaks and 10 more, 77 in
// all.
const StringCase kStrings[] = {
    {1000, "PWProtected", 11, 22},
    {1001, "control.ini", 11, 13},
    {1002, "ScreenSaver", 11, 22},
    {1003, "Password", 8, 16},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again.", 77, 255},
    {1005, "Change Password", 15, 30},
    {1006, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.", 97,
     255},
    {1007, "ScreenSaver.Pockmark", 20, 40},
    {1008,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then "
     "try again.",
     113, 255},
    {1009, "control.hlp", 11, 13},
};

constexpr char kUntouched = '#';

class StringTableTest : public ::testing::TestWithParam<StringCase> {
protected:
    // Loads into a buffer of `size` bytes followed by guard bytes; returns LoadString's result.
    int Load(UINT id, int size, std::vector<char>& buffer)
    {
        // `size` must not be negative here, as the cast would turn it into a huge count. Assigning
        // also refills a reused vector, so no text is left from an earlier load.
        buffer.assign(static_cast<std::size_t>(size) + 8, kUntouched);
        return LoadString(ResourceModule::kInstance, id, buffer.data(), size);
    }

    ResourceModule module_;
};

TEST_P(StringTableTest, WholeTextFitsTheSaversBuffer)
{
    const StringCase& c = GetParam();
    std::vector<char> buffer;
    EXPECT_EQ(Load(c.id, c.bufferSize, buffer), c.characters);
    EXPECT_EQ(std::string(buffer.data()), c.text);
}

TEST_P(StringTableTest, CutsToOneCharacterFewerThanTheBuffer)
{
    const StringCase& c = GetParam();
    for (int size : {1, 2, 5, c.characters, c.characters + 1}) {
        SCOPED_TRACE("buffer of " + std::to_string(size));
        std::vector<char> buffer;
        // One byte goes to the terminator. For 1003, with 8 characters, the sizes 1, 2, 5, 8 and 9
        // give 0, 1, 4, 7 and 8.
        int expected = std::min(c.characters, size - 1);
        EXPECT_EQ(Load(c.id, size, buffer), expected);
        EXPECT_EQ(std::string(buffer.data()), std::string(c.text, static_cast<std::size_t>(expected)));
        // The 8 bytes from `size` on must still hold the fill; the first one changed ends the
        // test.
        for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kUntouched) << "written past the buffer at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryString, StringTableTest, ::testing::ValuesIn(kStrings),
                         [](const auto& info) { return std::to_string(info.param.id); });

// Strings are stored in blocks of 16, so the table occupies 992 to 1007 and 1008 to 1023: 999,
// 1010 and 1023 miss inside those blocks, 1024 just after them.
TEST(StringTableGaps, StringsThatAreNotThereLeaveAnEmptyText)
{
    ResourceModule module;
    // Before the table, in its blocks but unused, in a block that does not exist.
    for (UINT id : {0u, 999u, 1010u, 1023u, 1024u, 0xFFFFu}) {
        SCOPED_TRACE("string " + std::to_string(id));
        char buffer[16];
        // With the fill in place, a null in the first byte must have been written by the call.
        std::memset(buffer, kUntouched, sizeof buffer);
        EXPECT_EQ(LoadString(ResourceModule::kInstance, id, buffer, sizeof buffer), 0);
        EXPECT_EQ(buffer[0], '\0');
    }
}

// String 1007 exists, so the 0 comes from the size alone. Unlike a missing string, this case does
// not even get a terminator.
TEST(StringTableGaps, NoRoomMeansNothingIsWritten)
{
    ResourceModule module;
    for (int size : {0, -1, -40}) {
        char buffer[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        EXPECT_EQ(LoadString(ResourceModule::kInstance, 1007, buffer, size), 0);
        EXPECT_EQ(buffer[0], kUntouched) << "size " << size;
    }
    // Here the size claims enough room, and only the null pointer stops the load.
    EXPECT_EQ(LoadString(ResourceModule::kInstance, 1007, nullptr, 40), 0);
}

TEST(StringTableGaps, AnotherInstanceHasNoStrings)
{
    ResourceModule module;
    // 40 bytes would hold all 20 characters, so the empty text comes from the handle alone.
    char buffer[40];
    std::memset(buffer, kUntouched, sizeof buffer);
    EXPECT_EQ(LoadString(ResourceModule::kInstance + 1, 1007, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
