// The relay trace of the profile and string services: arguments and results
// as the saver passed them, and never the password.

#include "temporary_windows_directory.h"

#include "kernel/relay.h"
#include "win31.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kernel_test::TemporaryWindowsDirectory;

// Opens the relay trace for one test and reads it back. The trace and the remembered secrets
// belong to the whole process, so both ends of its life forget the secrets; otherwise the password
// of one test could hide text in the next.
class Trace {
public:
    // The trace file lies in the temporary folder, so the folder must be declared before this
    // object and outlive it.
    explicit Trace(const TemporaryWindowsDirectory& windir) : path_(windir.file("trace.txt"))
    {
        kernel::relay::ForgetSecrets();
        EXPECT_TRUE(kernel::relay::Open(path_.c_str()));
    }
    ~Trace()
    {
        // After lines() the trace is already closed, so this is then a second Close.
        kernel::relay::Close();
        kernel::relay::ForgetSecrets();
    }

    // Ends the trace and gives its lines without their times.
    std::vector<std::string> lines()
    {
        // Closed before reading, so that the file is complete. Calls made after this are no longer
        // recorded.
        kernel::relay::Close();
        std::istringstream in(kernel_test::ReadBytes(path_).value_or(""));
        std::vector<std::string> lines;
        // The time ends at the first blank. In a line without one, find gives npos, and adding 1
        // wraps to 0, so the line is kept whole.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    std::string text() { return kernel_test::ReadBytes(path_).value_or(""); }

private:
    std::filesystem::path path_;
};

const char kFile[] = "[S]\nK=7\nName=value\n[ScreenSaver]\nPassword=SECRETWORD\n";

struct TraceCase {
    const char* label;
    std::function<void()> call;
    const char* line;
};

void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.label; }

class ServiceTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(ServiceTrace, ShowsTheCall)
{
    TemporaryWindowsDirectory windir;
    // The file is laid out before the trace starts, and the single call follows, so the trace
    // should hold exactly one line. Services that a service uses internally must not add lines of
    // their own.
    windir.write("control.ini", kFile);
    Trace trace(windir);
    GetParam().call();
    EXPECT_EQ(trace.lines(), std::vector<std::string>{GetParam().line});
}

// Static storage lets the lambdas below use it without a capture. The cases share it and it is not
// cleared between them.
char g_buffer[32];

// A buffer that is filled by the call is shown with what it holds afterwards, as with "value" and
// "abc". The key list counts 7 bytes: K and Name with a zero each. For the password, even the
// empty default and the returned length are hidden, whatever the case of the key's name. A
// character passed to wsprintf appears as its number, 33 for the exclamation mark.
const TraceCase kTraceCases[] = {
    {"int", [] { GetPrivateProfileInt("S", "K", 5, "control.ini"); },
     "GetPrivateProfileInt(\"S\", \"K\", 5, \"control.ini\") = 7"},
    {"int_of_password", [] { GetPrivateProfileInt("ScreenSaver", "password", 0, "control.ini"); },
     "GetPrivateProfileInt(\"ScreenSaver\", \"password\", 0, \"control.ini\") = \"***\""},
    {"string", [] { GetPrivateProfileString("S", "Name", "d", g_buffer, 21, "control.ini"); },
     "GetPrivateProfileString(\"S\", \"Name\", \"d\", \"value\", 21, \"control.ini\") = 5"},
    {"key_list", [] { GetPrivateProfileString("S", nullptr, "", g_buffer, 21, "control.ini"); },
     "GetPrivateProfileString(\"S\", NULL, \"\", \"K\\x00Name\\x00\", 21, \"control.ini\") = 7"},
    {"password", [] { GetPrivateProfileString("ScreenSaver", "Password", "", g_buffer, 21, "control.ini"); },
     "GetPrivateProfileString(\"ScreenSaver\", \"Password\", \"***\", \"***\", 21, \"control.ini\") = \"***\""},
    {"write", [] { WritePrivateProfileString("S", "Name", "a \"b\"", "control.ini"); },
     "WritePrivateProfileString(\"S\", \"Name\", \"a \\\"b\\\"\", \"control.ini\") = 1"},
    {"write_password", [] { WritePrivateProfileString("ScreenSaver", "PASSWORD", "NEWSECRET", "control.ini"); },
     "WritePrivateProfileString(\"ScreenSaver\", \"PASSWORD\", \"***\", \"control.ini\") = 1"},
    {"failed_write", [] { WritePrivateProfileString(nullptr, "K", "v", "control.ini"); },
     "WritePrivateProfileString(NULL, \"K\", \"v\", \"control.ini\") = 0"},
    {"lstrlen", [] { lstrlen("abc"); }, "lstrlen(\"abc\") = 3"},
    {"lstrcmpi", [] { lstrcmpi("abc", "ABD"); }, "lstrcmpi(\"abc\", \"ABD\") = -1"},
    {"lstrcpy", [] { lstrcpy(g_buffer, "abc"); }, "lstrcpy(\"abc\", \"abc\") = \"abc\""},
    {"ansi_upper", [] {
         // A local array, because the text is changed in place. The trace line shows the argument
         // as it was before the call and the result as it is after.
         char text[] = "abc\xE9";
         AnsiUpper(text);
     },
     "AnsiUpper(\"abc\\xE9\") = \"ABC\\xC9\""},
    {"ansi_upper_character", [] { AnsiUpper(reinterpret_cast<LPSTR>(std::uintptr_t{'a'})); },
     "AnsiUpper(97) = 65"},
    {"wsprintf", [] { wsprintf(g_buffer, "%s=%i%c%x", "Max", 7, '!', 255); },
     "wsprintf(\"Max=7!ff\", \"%s=%i%c%x\", \"Max\", 7, 33, 255) = 8"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServiceTrace, ::testing::ValuesIn(kTraceCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PasswordTrace, ReadPasswordStaysHiddenWhereverItGoes)
{
    TemporaryWindowsDirectory windir;
    windir.write("control.ini", kFile);
    Trace trace(windir);
    char password[21];
    char copy[21];
    char line[64];
    // From here the password is passed on step by step: formatted into a longer line, copied,
    // upper-cased, and written under a key that is not a password. Each step has to mark its
    // output as secret, or the next line of the trace would show it.
    GetPrivateProfileString("ScreenSaver", "Password", "", password, sizeof password, "control.ini");
    lstrlen(password);
    lstrcmpi(password, "typed");
    wsprintf(line, "[%s]", password);
    lstrlen(line);
    lstrcpy(copy, password);
    AnsiUpper(copy);
    WritePrivateProfileString("S", "Name", copy, "control.ini");

    // The results are hidden too, since a length or the outcome of a comparison tells something
    // about the password. Text that did not come from it, such as "typed" and the format, stays
    // readable, and so does the result of the write.
    std::vector<std::string> expected = {
        "GetPrivateProfileString(\"ScreenSaver\", \"Password\", \"***\", \"***\", 21, \"control.ini\") = \"***\"",
        "lstrlen(\"***\") = \"***\"",
        "lstrcmpi(\"***\", \"typed\") = \"***\"",
        "wsprintf(\"***\", \"[%s]\", \"***\") = \"***\"",
        "lstrlen(\"***\") = \"***\"",
        "lstrcpy(\"***\", \"***\") = \"***\"",
        "AnsiUpper(\"***\") = \"***\"",
        "WritePrivateProfileString(\"S\", \"Name\", \"***\", \"control.ini\") = 1",
    };
    EXPECT_EQ(trace.lines(), expected);
    // Read after lines() has closed the trace, so nothing is still waiting to be written. The
    // search covers the whole file, times included.
    std::string text = trace.text();
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // The calls themselves still see the real text.
    EXPECT_STREQ(line, "[SECRETWORD]");
}

}  // namespace
