// Writing profile files: the one line that changes or is added, and every
// other byte of the file exactly as it was.

#include "temporary_windows_directory.h"

#include "win31.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kernel_test::TemporaryWindowsDirectory;
using namespace std::string_literals;

// A null value asks for the key to be deleted, and a null key for the whole section, whatever the
// value is. An empty `after` means that no file may exist once the call is done.
struct WriteCase {
    const char* label;
    std::optional<std::string> before;  // nothing: no file
    const char* section;
    const char* key;
    const char* value;
    std::optional<std::string> after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.label; }

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust)
{
    const WriteCase& c = GetParam();
    // Without a text no file is laid out, so the write itself has to create one.
    if (c.before)
        windir_.write("test.ini", *c.before);
    // TRUE is expected from each case, also from a delete that finds nothing to remove.
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"), TRUE);
    // The optionals are compared whole, so a missing file and an empty file count as different
    // results.
    EXPECT_EQ(windir_.read("test.ini"), c.after);
}

// The cases lean on its details: Sound stands twice, one section name is the beginning of another,
// a value has a comment behind it, and the last line has no line end. It must stay above
// kWriteCases, because these objects are initialised in the order of their definitions and the
// table reads this one.
const std::string kBusyFile =
    "; Settings of the desk\r\n"
    "[Desktop]\r\n"
    "Pattern=(None)\r\n"
    "\r\n"
    "[ScreenSaver.Pockmark]\r\n"
    "  ; how many holes\r\n"
    "Max_Bullets = 3 ; three\r\n"
    "Sound=1\r\n"
    "Sound=0\r\n"
    "\r\n"
    "; the shared one\r\n"
    "[ScreenSaver]\r\n"
    "Password=XYZ";

// The file with the one line `line` replaced by `with`. A line that the file
// does not hold exactly once gives a text that no write can produce, so the
// case fails and names it.
std::string Edited(const std::string& file, const std::string& line, const std::string& with)
{
    // The search is for plain text anywhere in the file, not only at the start of a line. The
    // second search begins one byte after the first hit, so any repeat is found.
    std::size_t at = file.find(line);
    if (at == std::string::npos || file.find(line, at + 1) != std::string::npos)
        return "<the file does not hold this line once: " + line + ">";
    return file.substr(0, at) + with + file.substr(at + line.size());
}

// A changed line keeps its own line end, while a new line takes the file's first one: a file with
// \n and then \r\n gets B=2 with \n. A new key goes behind the section's last key, ahead of blank
// lines and comments that lead to the next header. A change touches the first duplicate only, but
// a delete removes them all. Deleting a section likewise spares the blank line and comment before
// the next header. A value in quotes or with outer blanks gets one more pair of quotes, which
// reading takes off again. An equal value leaves the line untouched.
const WriteCase kWriteCases[] = {
    {"new_file", std::nullopt, "S", "K", "v", "[S]\nK=v\n"},
    {"new_file_names_trimmed", std::nullopt, " S ", " K ", "v", "[S]\nK=v\n"},
    {"change_in_busy_file", kBusyFile, "screensaver.pockmark", "MAX_BULLETS", "7",
     Edited(kBusyFile, "Max_Bullets = 3 ; three\r\n", "Max_Bullets=7\r\n")},
    {"first_duplicate_changed", kBusyFile, "ScreenSaver.Pockmark", "sound", "5",
     Edited(kBusyFile, "Sound=1\r\n", "Sound=5\r\n")},
    {"new_key_after_last_key", kBusyFile, "ScreenSaver.Pockmark", "PWProtected", "1",
     Edited(kBusyFile, "Sound=0\r\n", "Sound=0\r\nPWProtected=1\r\n")},
    {"change_last_line_without_newline", kBusyFile, "ScreenSaver", "Password", "ABC",
     Edited(kBusyFile, "Password=XYZ", "Password=ABC")},
    {"new_key_after_line_without_newline", kBusyFile, "ScreenSaver", "Other", "1", kBusyFile + "\r\nOther=1\r\n"},
    {"new_section_after_line_without_newline", kBusyFile, "New", "K", "v", kBusyFile + "\r\n[New]\r\nK=v\r\n"},
    {"each_line_keeps_its_line_end", "[S]\r\nA=1\nB=2\r\n"s, "S", "A", "5", "[S]\r\nA=5\nB=2\r\n"s},
    {"new_line_takes_files_line_end", "[S]\nA=1\r\n"s, "S", "B", "2", "[S]\nA=1\r\nB=2\n"s},
    {"new_section_at_end", "[A]\nX=1\n"s, "S", "K", "v", "[A]\nX=1\n[S]\nK=v\n"s},
    {"new_key_in_empty_section", "[S]\n[T]\nX=1\n"s, "S", "K", "v", "[S]\nK=v\n[T]\nX=1\n"s},
    {"new_key_before_trailing_comment", "[S]\nA=1\n\n; about T\n[T]\nB=2\n"s, "S", "C", "3",
     "[S]\nA=1\nC=3\n\n; about T\n[T]\nB=2\n"s},
    {"new_key_in_first_of_equal_sections", "[S]\nA=1\n[s]\nB=2\n"s, "S", "B", "3",
     "[S]\nA=1\nB=3\n[s]\nB=2\n"s},
    {"key_keeps_files_spelling", "[S]\n  MixedCase  =  1\n"s, "S", "mixedcase", "2", "[S]\nMixedCase=2\n"s},
    {"value_written_as_given", "[S]\n"s, "S", "K", "a ; \"b\"", "[S]\nK=a ; \"b\"\n"s},
    // Quotes that reading would drop, and blanks that it would trim, are kept by quoting.
    {"quoted_value_kept_whole", "[S]\n"s, "S", "K", "\"AB\"", "[S]\nK=\"\"AB\"\"\n"s},
    {"blanks_of_value_kept", "[S]\nK=x\n"s, "S", "K", " x ", "[S]\nK=\" x \"\n"s},
    {"same_value_keeps_the_line", "[S]\n K = \"1\" \n"s, "S", "K", "1", "[S]\n K = \"1\" \n"s},
    {"delete_key", "[S]\nA=1\n;c\nB=2\n"s, "S", "a", nullptr, "[S]\n;c\nB=2\n"s},
    {"delete_key_and_its_duplicates", "[S]\nK=1\nK=2\n[T]\nK=3\n"s, "S", "K", nullptr, "[S]\n[T]\nK=3\n"s},
    {"delete_last_line_without_newline", "[S]\nA=1\nB=2"s, "S", "B", nullptr, "[S]\nA=1\n"s},
    {"delete_missing_key", "[S]\nA=1"s, "S", "Z", nullptr, "[S]\nA=1"s},
    {"delete_key_of_missing_file", std::nullopt, "S", "Z", nullptr, std::nullopt},
    {"delete_section", "; top\n[A]\nX=1\n\n[S]\n;in\nK=1\n\n; about B\n[B]\nY=2\n"s, "s", nullptr, nullptr,
     "; top\n[A]\nX=1\n\n\n; about B\n[B]\nY=2\n"s},
    {"delete_section_and_its_duplicates", "[S]\nA=1\n[B]\nY=2\n[S]\nC=3\n"s, "S", nullptr, "ignored",
     "[B]\nY=2\n"s},
    {"delete_empty_section", "[A]\nX=1\n[S]\n[B]\nY=2\n"s, "S", nullptr, nullptr, "[A]\nX=1\n[B]\nY=2\n"s},
    {"delete_missing_section", "[A]\nX=1\n"s, "S", nullptr, nullptr, "[A]\nX=1\n"s},
    {"junk_lines_kept", "\x01\x02\xFF junk\n[S\n[S]\n\0binary\0\nK=1\n"s, "S", "K", "2",
     "\x01\x02\xFF junk\n[S\n[S]\n\0binary\0\nK=2\n"s},
};

// The labels become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileWriteReadBack, EveryValueReadsBackAsWritten)
{
    TemporaryWindowsDirectory windir;
    // Section T has a key of the same name, to show at the end that the writes to S never reached
    // it.
    windir.write("control.ini", "[S]\nK=old\n[T]\nK=other\n");
    // These are values that the file syntax could mistake for something else: lone and paired
    // quotes, outer blanks, an equals sign, a header, a comment mark and nothing at all. They go
    // into the same key one after another, so each write replaces the line that the one before it
    // left.
    const char* values[] = {"1",       "a b c",   "x;y",  "",      "\xE9t\xE9", "\"AB\"", "'q'", "  blanks  ",
                            "\"",      "\"\"",    "'x\"", "\t\ttab", "=",          "[S]",    ";"};
    char buffer[32];
    for (const char* value : values) {
        ASSERT_EQ(WritePrivateProfileString("S", "K", value, "control.ini"), TRUE) << value;
        // The default differs from all the values, so an empty value that was stored can be told
        // from a key that was not found.
        GetPrivateProfileString("S", "K", "missing", buffer, sizeof buffer, "control.ini");
        EXPECT_STREQ(buffer, value);
    }
    GetPrivateProfileString("T", "K", "missing", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "other");
}

// ---------------------------------------------------------------------------
// Writes that cannot be made as asked are refused and change nothing.

struct RefusedCase {
    // The file name is part of the case because a null or empty name is itself a reason to refuse.
    const char* label;
    const char* section;
    const char* key;
    const char* value;
    const char* file;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

class ProfileWriteRefused : public ::testing::TestWithParam<RefusedCase> {
protected:
    TemporaryWindowsDirectory windir_;
};

TEST_P(ProfileWriteRefused, ReturnsFalseAndKeepsTheFile)
{
    const RefusedCase& c = GetParam();
    const std::string before = "[S]\nK=1\n";
    windir_.write("test.ini", before);
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, c.file), FALSE);
    // This holds for the cases without a usable file name too: they must not fall back on some
    // other file and change it.
    EXPECT_EQ(windir_.read("test.ini"), before);
}

// Each text would read back as something else than was asked. A line break in the value would
// start lines of its own, here a whole new section. The key K=J with the value v would give the
// line K=J=v, which reads as key K with the value J=v. A key starting with a semicolon would be a
// comment, and a closing bracket would end the section name early.
const RefusedCase kRefusedCases[] = {
    {"null_section", nullptr, "K", "v", "test.ini"},
    {"null_file", "S", "K", "v", nullptr},
    {"empty_file_name", "S", "K", "v", ""},
    {"line_break_in_value", "S", "K", "v\n[Evil]\nK=2", "test.ini"},
    {"carriage_return_in_value", "S", "K", "v\rw", "test.ini"},
    {"line_break_in_key", "S", "K\nJ", "v", "test.ini"},
    {"equals_in_key", "S", "K=J", "v", "test.ini"},
    {"empty_key", "S", "", "v", "test.ini"},
    {"blank_key", "S", "  ", "v", "test.ini"},
    {"key_reads_as_comment", "S", ";K", "v", "test.ini"},
    {"key_reads_as_header", "S", "[K]", "v", "test.ini"},
    {"bracket_in_section", "S]x", "K", "v", "test.ini"},
    {"line_break_in_section", "S\n", "K", "v", "test.ini"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileWriteFiles, LeavesOnlyTheFileBehind)
{
    TemporaryWindowsDirectory windir;
    // Several writes in a row cover both the creation of the file and its later changes. The
    // temporary string lives until the end of the full expression, so the pointer is valid during
    // the call.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(WritePrivateProfileString("S", "K", std::to_string(i).c_str(), "control.ini"), TRUE);
    // The whole listing is compared, so any helper file left by a write would show up as an extra
    // name.
    EXPECT_EQ(windir.entries(), std::vector<std::string>{"control.ini"});
}

TEST(ProfileWriteFiles, KeepsTheFilesMode)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", "[S]\nK=1\n");
    // This is 0640, not the 0644 that a new file gets under the common umask of 022, so a
    // replacement file that did not take over the old mode would be noticed.
    auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read;
    std::filesystem::permissions(windir.file("control.ini"), mode);
    ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "control.ini"), TRUE);
    EXPECT_EQ(std::filesystem::status(windir.file("control.ini")).permissions(), mode);
}

TEST(ProfileWriteFiles, FileGivenByPathIsWrittenThere)
{
    TemporaryWindowsDirectory target;
    // It is built second because the last constructor to run decides POCKMARK_WINDIR. Destruction
    // goes the other way round, so the variable first returns to the target's folder and then to
    // what it was before the test.
    TemporaryWindowsDirectory windir;  // now the Windows directory
    std::string path = target.file("by_path.ini").string();
    ASSERT_EQ(WritePrivateProfileString("S", "K", "v", path.c_str()), TRUE);
    EXPECT_EQ(target.read("by_path.ini"), "[S]\nK=v\n");
    // An empty listing shows that the path was not also resolved against the Windows directory.
    EXPECT_TRUE(windir.entries().empty());
}

}  // namespace
