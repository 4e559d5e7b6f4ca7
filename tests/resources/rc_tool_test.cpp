// pockmark-rc on small scripts and module definitions: mistakes are named by
// file and line and stop the tool before it writes anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kGoodScript = "STRINGTABLE\n"
                                "BEGIN\n"
                                "    1, \"one\"\n"
                                "END\n";

const char* const kGoodDefinition = "NAME Tiny\n"
                                    "EXPORTS\n"
                                    "    TINYPROC @1\n";

struct RunResult {
    int status = -1;
    std::string errors;
    bool wroteResources = false;
    bool wroteModule = false;
};

// Runs the tool, built beside this test program, on the two texts.
RunResult RunTool(const std::string& script, const std::string& definition)
{
    fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "pockmark-rc";
    fs::path dir = fs::path(::testing::TempDir()) / ("rc_tool_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "bad.rc") << script;
    std::ofstream(dir / "bad.def") << definition;
    std::ofstream(dir / "tiny.wav") << "RIFF";
    std::string command = tool.string() + " --rc " + (dir / "bad.rc").string() + " --def " +
                          (dir / "bad.def").string() + " --include " + dir.string() + " --resources-out " +
                          (dir / "resources.cpp").string() + " --module-out " + (dir / "module.cpp").string() +
                          " --exports-header exports.h 2> " + (dir / "errors.txt").string();
    RunResult result;
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(dir / "errors.txt");
    std::stringstream text;
    text << errors.rdbuf();
    result.errors = text.str();
    result.wroteResources = fs::exists(dir / "resources.cpp");
    result.wroteModule = fs::exists(dir / "module.cpp");
    fs::remove_all(dir);
    return result;
}

TEST(RcTool, GoodFilesCompile)
{
    RunResult result = RunTool(kGoodScript, kGoodDefinition);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.wroteResources);
    EXPECT_TRUE(result.wroteModule);
}

struct MistakeCase {
    const char* what;
    const char* script;
    const char* definition;
    const char* place;    // "bad.rc:3"
    const char* message;  // a part of what the tool says
};

void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.what; }

const MistakeCase kMistakes[] = {
    {"unknown style name", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP |\n  WS_NOPE\nBEGIN\nEND\n", kGoodDefinition,
     "bad.rc:3:", "unknown name 'WS_NOPE'"},
    {"text not closed", "STRINGTABLE\nBEGIN\n  1, \"open\nEND\n", kGoodDefinition, "bad.rc:3:", "not closed"},
    {"string defined twice", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  2, \"b\"\n  1, \"c\"\nEND\n", kGoodDefinition,
     "bad.rc:5:", "defined twice"},
    {"string too long for its length byte", nullptr, kGoodDefinition, "bad.rc:3:", "longer than 255"},
    {"END missing", "STRINGTABLE\nBEGIN\n  1, \"a\"\n\n", kGoodDefinition, "bad.rc:5:", "END is missing"},
    {"comma missing in a control",
     "1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"OK\", 1, \"button\" WS_CHILD, 0, 0, 5, 5\nEND\n", kGoodDefinition,
     "bad.rc:3:", "expected ','"},
    {"unknown escape", "STRINGTABLE\nBEGIN\n\n  1, \"a\\qb\"\nEND\n", kGoodDefinition, "bad.rc:4:", "unknown escape"},
    {"unsupported directive", "// header\n#define IDC_X 5\n", kGoodDefinition, "bad.rc:2:", "unsupported directive"},
    {"file not found", "\nS1 WAVE \"missing.wav\"\n", kGoodDefinition, "bad.rc:2:", "cannot find"},
    {"coordinate out of range", "1 DIALOG 0, 0, 70000, 10\nBEGIN\nEND\n", kGoodDefinition, "bad.rc:1:", "out of range"},
    {"font flag without a font", "1 DIALOG 0, 0, 10, 10\nSTYLE DS_SETFONT\nBEGIN\nEND\n", kGoodDefinition,
     "bad.rc:1:", "no FONT"},
    {"comment not closed", "/* one\ntwo\n", kGoodDefinition, "bad.rc:1:", "comment is not closed"},
    {"control kind other than CONTROL", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"OK\", 1, 0, 0, 5, 5\nEND\n",
     kGoodDefinition, "bad.rc:3:", "only CONTROL"},
    {"resource defined twice", "\nS1 WAVE \"tiny.wav\"\ns1 wave \"tiny.wav\"\n", kGoodDefinition,
     "bad.rc:3:", "defined twice"},
    {"icon that is no icon file", "100 ICON \"tiny.wav\"\n", kGoodDefinition, "bad.rc:1:", "not an icon"},
    {"unknown statement in the definition", kGoodScript, "NAME Tiny\nSEGMENTS x\n", "bad.def:2:", "unknown statement"},
    {"ordinal used twice", kGoodScript, "NAME Tiny\nEXPORTS\n  A @1\n  B @1\n", "bad.def:4:", "used twice"},
    {"export without ordinal", kGoodScript, "NAME Tiny\nEXPORTS\n  A\n", "bad.def:3:", "@ordinal"},
    {"heap too large", kGoodScript, "NAME Tiny\n; comment\nHEAPSIZE 70000\n", "bad.def:3:", "out of range"},
    {"module of another kind", kGoodScript, "NAME Tiny\nEXETYPE OS2\n", "bad.def:2:", "WINDOWS"},
    {"description not closed", kGoodScript, "NAME Tiny\nDESCRIPTION 'open\n", "bad.def:2:", "not closed"},
};

class RcToolMistakeTest : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(RcToolMistakeTest, NamesTheLineAndWritesNothing)
{
    const MistakeCase& c = GetParam();
    std::string script = c.script ? c.script : "STRINGTABLE\nBEGIN\n  1, \"" + std::string(256, 'x') + "\"\nEND\n";
    RunResult result = RunTool(script, c.definition);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_NE(result.errors.find(c.place), std::string::npos) << c.what << ": " << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.what << ": " << result.errors;
    EXPECT_FALSE(result.wroteResources);
    EXPECT_FALSE(result.wroteModule);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RcToolMistakeTest, ::testing::ValuesIn(kMistakes));

}  // namespace
