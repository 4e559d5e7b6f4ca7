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

// The good script and the good definition accompany a faulty partner in the table of mistakes, so
// the error reported there can only belong to the other text.
const char* const kGoodScript = "STRINGTABLE\n"
                                "BEGIN\n"
                                "    1, \"one\"\n"
                                "END\n";

const char* const kGoodDefinition = "NAME Tiny\n"
                                    "EXPORTS\n"
                                    "    TINYPROC @1\n";

// The status stays -1 when the tool did not end by a normal exit, so a crash matches neither 0 nor
// 1.
struct RunResult {
    int status = -1;
    std::string errors;
    bool wroteResources = false;
    bool wroteModule = false;
    std::string resources;  // the generated source, when written
};

// A file that cannot be opened reads as empty text, which is what resources holds when the tool
// wrote no output.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool, built beside this test program, on the two texts; a header,
// when given, lies beside the script as "ids.h".
RunResult RunTool(const std::string& script, const std::string& definition, const char* header = nullptr)
{
    // The link names the running test program. Going up from its directory and down into tools
    // finds the tool without depending on the current directory, but it ties the test to this
    // layout of the build tree.
    fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "pockmark-rc";
    // The process id keeps test programs that run at the same time out of each other's files.
    fs::path dir = fs::path(::testing::TempDir()) / ("rc_tool_test_" + std::to_string(::getpid()));
    // Leftovers must go first: an old resources.cpp would make a failed run look as if it had
    // written output.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before the tool starts.
    std::ofstream(dir / "bad.rc") << script;
    std::ofstream(dir / "bad.def") << definition;
    // Four bytes are enough for a file that exists and can be named as a WAVE, and they are
    // plainly no icon, which one of the mistakes relies on.
    std::ofstream(dir / "tiny.wav") << "RIFF";
    if (header)
        std::ofstream(dir / "ids.h") << header;
    // The shell sends the tool's error stream to errors.txt, from where the messages are read back
    // after the run.
    std::string command = tool.string() + " --rc " + (dir / "bad.rc").string() + " --def " +
                          (dir / "bad.def").string() + " --include " + dir.string() + " --resources-out " +
                          (dir / "resources.cpp").string() + " --module-out " + (dir / "module.cpp").string() +
                          " --exports-header exports.h 2> " + (dir / "errors.txt").string();
    RunResult result;
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. An exit with 1 usually arrives as 256
    // and has to be unpacked before it can be compared.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = ReadAll(dir / "errors.txt");
    result.wroteResources = fs::exists(dir / "resources.cpp");
    result.resources = ReadAll(dir / "resources.cpp");
    result.wroteModule = fs::exists(dir / "module.cpp");
    // The directory goes last, since the results above are read from files inside it.
    fs::remove_all(dir);
    return result;
}

TEST(RcTool, GoodFilesCompile)
{
    RunResult result = RunTool(kGoodScript, kGoodDefinition);
    EXPECT_EQ(result.status, 0) << result.errors;
    // Success must also be silent; a warning on the error stream would fail the test.
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.wroteResources);
    EXPECT_TRUE(result.wroteModule);
}

// A header's names stand for their numbers wherever the script takes a
// number, a resource's name among them; a header read twice counts once.
TEST(RcTool, NamesFromAHeaderStandForTheirNumbers)
{
    // IDC_SECOND is built from another name: 100 | 1 gives 101. IDD_TINY is defined twice with the
    // same value, which is accepted, while a different value is among the mistakes below.
    const char* header = "// ids\n#pragma once\n#define IDD_TINY 7\n#define IDC_FIRST 100\n"
                         "#define IDC_SECOND (IDC_FIRST | 1)  /* 101 */\n#define IDD_TINY 7\n";
    // The directory given to the tool holds no windows.h, yet the include must not stop the run.
    // The script includes ids.h twice to show that a repeat does no harm.
    RunResult result = RunTool("#include <windows.h>\n#include \"ids.h\"\n#include \"ids.h\"\n"
                               "IDD_TINY DIALOG 0, 0, 10, 10\nBEGIN\n"
                               "  CONTROL \"A\", IDC_SECOND, \"button\", WS_CHILD, 0, 0, 5, 5\nEND\n",
                               kGoodDefinition, header);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.resources.find("// dialog 7\n"), std::string::npos) << result.resources;
    // The control's record: its height 5, its id 101, the style WS_CHILD and the class byte of "button".
    std::string bytes = result.resources;
    // Blanks and line breaks are dropped, so the search below does not depend on where the
    // generated source wraps its bytes.
    std::erase_if(bytes, [](char c) { return c == ' ' || c == '\n'; });
    // The values are stored low byte first: 5 is 05 00, 101 is 65 00 and WS_CHILD, 0x40000000, is
    // 00 00 00 40.
    EXPECT_NE(bytes.find("0x05,0x00,0x65,0x00,0x00,0x00,0x00,0x40,0x80"), std::string::npos) << result.resources;
}

// A null script stands for the one text that is built at run time. Cases that give no header leave
// the last field null, and RunTool then writes no ids.h.
struct MistakeCase {
    const char* what;
    const char* script;
    const char* definition;
    const char* place;    // "bad.rc:3"
    const char* message;  // a part of what the tool says
    const char* header = nullptr;  // "ids.h" beside the script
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
    {"unsupported directive", "// header\n#ifdef IDC_X\n", kGoodDefinition, "bad.rc:2:", "unsupported directive"},
    {"header not found", "\n#include \"missing.h\"\n", kGoodDefinition, "bad.rc:2:", "cannot find the header"},
    {"define without a value", "#define IDC_X\n", kGoodDefinition, "bad.rc:1:", "needs a value"},
    {"define with a value that is no number", "#define IDC_X \"text\"\n", kGoodDefinition, "bad.rc:1:",
     "expected a number"},
    {"name defined again with another value", "#include \"ids.h\"\n", kGoodDefinition, "ids.h:3:",
     "defined again", "#define A 1\n\n#define A 2\n"},
    {"header holding more than directives", "#include \"ids.h\"\n", kGoodDefinition, "ids.h:2:",
     "only #define", "#define A 1\nSTRINGTABLE\n"},
    {"dialog named by a name defined out of range", "#define IDD_X 0\nIDD_X DIALOG 0, 0, 1, 1\nBEGIN\nEND\n",
     kGoodDefinition, "bad.rc:2:", "out of range"},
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
    RunResult result = RunTool(script, c.definition, c.header);
    // The status must be exactly 1, which sets a reported mistake apart from a crash or a tool
    // that could not be started.
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_NE(result.errors.find(c.place), std::string::npos) << c.what << ": " << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.what << ": " << result.errors;
    // Both outputs must be absent even though one input is good, so the tool has to check both
    // texts before it writes the first file.
    EXPECT_FALSE(result.wroteResources);
    EXPECT_FALSE(result.wroteModule);
}

// The cases are numbered in table order, and PrintTo adds the description, so a new row needs no
// name of its own.
INSTANTIATE_TEST_SUITE_P(Mistakes, RcToolMistakeTest, ::testing::ValuesIn(kMistakes));

}  // namespace
