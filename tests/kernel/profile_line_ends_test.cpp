// Line ends in profile files: CR LF, LF and CR alone each end a line when
// reading, and a write keeps the line ends that the file has.

#include "line_end_cases.h"
#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <string>

namespace line_end_cases {
// Stands in ReadCase's own namespace because GoogleTest finds PrintTo through the namespace of the
// argument's type.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }
}  // namespace line_end_cases

namespace {

using kernel_test::TemporaryWindowsDirectory;
using line_end_cases::ReadCase;
using namespace std::string_literals;

class ProfileLineEndRead : public ::testing::TestWithParam<ReadCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileLineEndRead, EachLineReadsOnItsOwn)
{
    const ReadCase& c = GetParam();
    windir_.write("test.ini", c.file);
    const char* keys[] = {"A", "B", "C"};
    // A null entry means that the key must not be found. The loop then expects the default text
    // "(missing)", which no row has as a value, so a missing key cannot be mistaken for an empty
    // one.
    const char* expected[] = {c.a, c.b, c.c};
    for (int i = 0; i < 3; ++i) {
        char buffer[32];
        GetPrivateProfileString("S", keys[i], "(missing)", buffer, sizeof buffer, "test.ini");
        EXPECT_STREQ(buffer, expected[i] ? expected[i] : "(missing)") << "key " << keys[i];
    }
}

// The label becomes the end of the test's name, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileLineEndRead, ::testing::ValuesIn(line_end_cases::kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The saver's own settings in a file saved by an old Mac editor: protection
// is on, not silently off.
TEST(ProfileLineEndRead, ProtectionInCarriageReturnFileIsOn)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[ScreenSaver.Pockmark]\rMax_Bullets=7\rPWProtected=1\r[ScreenSaver]\rPassword=X\r");
    // The defaults here, 0 and below 5, differ from the file's 1 and 7, so settings that are not
    // found make the test fail.
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Pockmark", "PWProtected", 0, "control.ini"), 1);
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Pockmark", "Max_Bullets", 5, "control.ini"), 7);
}

// One write and the exact bytes of the whole file before and after it.
struct WriteCase {
    const char* label;
    std::string before;
    const char* section;
    const char* key;
    const char* value;  // null: the key is deleted
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.label; }

class ProfileLineEndWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileLineEndWrite, KeepsTheFilesLineEnds)
{
    const WriteCase& c = GetParam();
    windir_.write("test.ini", c.before);
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"), TRUE);
    EXPECT_EQ(windir_.read("test.ini"), c.after);
}

// A changed line keeps its own end. A new line takes the first line end in the file: in the last
// row that is the CR after [S], although the line just above C=3 ends in CR LF. When the last line
// has no end, it gets one before a line is added, so "[S]\rA=1" becomes "[S]\rA=1\rB=2\r". A new
// key goes at the end of its own section, before the next header.
const WriteCase kWriteCases[] = {
    {"cr_change", "[S]\rA=1\rB=2\r", "S", "A", "5", "[S]\rA=5\rB=2\r"},
    {"cr_change_second_key", "[S]\rA=1\rB=2\r", "S", "B", "7", "[S]\rA=1\rB=7\r"},
    {"cr_new_key", "[S]\rA=1\rB=2\r", "S", "C", "3", "[S]\rA=1\rB=2\rC=3\r"},
    {"cr_new_key_after_last_line_without_end", "[S]\rA=1", "S", "B", "2", "[S]\rA=1\rB=2\r"},
    {"cr_new_section", "[T]\rX=1\r", "S", "K", "v", "[T]\rX=1\r[S]\rK=v\r"},
    {"cr_section_after_section", "[S]\rA=1\r[T]\rX=1\r", "S", "B", "2", "[S]\rA=1\rB=2\r[T]\rX=1\r"},
    {"cr_delete_key", "[S]\rA=1\rB=2\rC=3\r", "S", "B", nullptr, "[S]\rA=1\rC=3\r"},
    {"mixed_keeps_each_line_end", "[S]\rA=1\nB=2\r\n", "S", "B", "9", "[S]\rA=1\nB=9\r\n"},
    {"mixed_new_line_takes_first_line_end", "[S]\rA=1\nB=2\r\n", "S", "C", "3", "[S]\rA=1\nB=2\r\nC=3\r"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLineEndWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
