/*
 * Checks how a text script of timed lines becomes input events, and how a bad line stops it. Rows
 * of two tables go through ParseInputScript, one test to a row; Describe turns the resulting
 * events back into short strings, so that a row can state its expected events as plain text.
 * Single typed characters and named keys are checked field by field instead. The last tests take
 * scripts of several lines, and files written to a ScratchFolder and read with LoadInputScript.
 */
#include "display/code_page.h"
#include "display/input_script.h"

#include "display_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace display_test {
namespace {

using display::InputEvent;
using display::InputScript;
using display::ParseInputScript;
using display::ScriptEvent;
using Type = InputEvent::Type;

// Gives the words the script itself uses, so an expected line reads like its input. Another number
// is kept in the text, as in "button7", so that a failure shows which value came.
std::string ButtonName(int button)
{
    switch (button) {
    case InputEvent::Left:
        return "left";
    case InputEvent::Right:
        return "right";
    case InputEvent::Middle:
        return "middle";
    default:
        return "button" + std::to_string(button);
    }
}

// The order is fixed as shift, ctrl, alt, however the script ordered them: Alt+Shift+Ctrl+F12
// gives " shift ctrl alt". Each word brings its own leading blank, so with no modifier held the
// result is empty and nothing trails the key's text.
std::string Modifiers(const InputEvent& e)
{
    return std::string(e.shift ? " shift" : "") + (e.ctrl ? " ctrl" : "") + (e.alt ? " alt" : "");
}

// One event in a form that names every field its kind uses.
std::string Describe(const ScriptEvent& scripted)
{
    const InputEvent& e = scripted.event;
    std::string text = std::to_string(scripted.time) + " ";
    // Only the fields that belong to the event's type get into the text. A stray value in another
    // field, such as a position on a key event, therefore does not fail a comparison.
    switch (e.type) {
    case Type::MouseMove:
        return text + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Type::ButtonDown:
        return text + "down " + ButtonName(e.button);
    case Type::ButtonUp:
        return text + "up " + ButtonName(e.button);
    case Type::KeyDown:
    case Type::KeyUp: {
        char code[32];
        // The cast matters where char is signed: without it the byte E9 would be widened to a
        // negative int and print as FFFFFFE9 instead of E9.
        std::snprintf(code, sizeof code, " vk=%02X ch=%02X", e.vk, static_cast<unsigned char>(e.ch));
        return text + (e.type == Type::KeyDown ? "keydown" : "keyup") + code + Modifiers(e);
    }
    case Type::ItemClick:
        // The part is left out along with its blank when empty, so "item 101" and "item 3 left"
        // both come out without trailing blanks.
        return text + "item " + std::to_string(e.item) + (e.part.empty() ? "" : " " + e.part);
    case Type::Shot:
        return text + "shot " + e.part;
    case Type::CloseRequest:  // the window manager's own: never scripted
    case Type::Activated:
    case Type::Moved:
        return text + "window manager";
    }
    // Reached when the type matches no case above. No expected line holds a "?", so such an event
    // fails its comparison.
    return text + "?";
}

// Comparing whole lists of strings checks count, order and content at once, and a failure prints
// readable lines instead of raw structs.
std::vector<std::string> Describe(const std::vector<ScriptEvent>& events)
{
    std::vector<std::string> lines;
    for (const ScriptEvent& e : events)
        lines.push_back(Describe(e));
    return lines;
}

// --- Lines that parse, and what they expand into.

struct ValidCase {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string line;
    // What Describe gives for each event, in order. One line may yield several: a click gives a
    // move, a down and an up.
    std::vector<std::string> events;
};

// The case as the test's name shows it.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

// Events from one line share its time, and a key's release has ch=00 whatever its press typed.
// Ctrl with a letter types the control code, so Ctrl+C gives ch=03, C being the third letter.
// After "text" exactly one blank separates; the rest is typed, so "text  x " gives blank, x,
// blank. Text is read as UTF-8 and typed as code page 1252: E2 82 AC arrives as the single byte
// 80, with vk=00 as it has no key here.
const ValidCase kValidLines[] = {
    {"Move", "0 move 10 20", {"0 move 10 20"}},
    {"MoveOffScreenStaysUnclamped", "5 move -3 99999", {"5 move -3 99999"}},
    {"DownLeft", "7 down left", {"7 down left"}},
    {"UpMiddle", "7 up middle", {"7 up middle"}},
    {"DownRight", "7 down right", {"7 down right"}},
    {"ClickDefaultsToLeft", "10 click 5 6", {"10 move 5 6", "10 down left", "10 up left"}},
    {"ClickRight", "10 click 5 6 right", {"10 move 5 6", "10 down right", "10 up right"}},
    {"KeyLetterTypesLowerCase", "20 key A", {"20 keydown vk=41 ch=61", "20 keyup vk=41 ch=00"}},
    {"KeyDigit", "20 key 7", {"20 keydown vk=37 ch=37", "20 keyup vk=37 ch=00"}},
    {"KeyShiftDigit", "20 key Shift+5", {"20 keydown vk=35 ch=25 shift", "20 keyup vk=35 ch=00 shift"}},
    {"KeyShiftTab", "20 key Shift+Tab", {"20 keydown vk=09 ch=09 shift", "20 keyup vk=09 ch=00 shift"}},
    {"KeyAltF4", "20 key Alt+F4", {"20 keydown vk=73 ch=00 alt", "20 keyup vk=73 ch=00 alt"}},
    {"KeyAltLetter", "20 key Alt+O", {"20 keydown vk=4F ch=6F alt", "20 keyup vk=4F ch=00 alt"}},
    {"KeyCtrlEscape", "20 key Ctrl+Escape", {"20 keydown vk=1B ch=1B ctrl", "20 keyup vk=1B ch=00 ctrl"}},
    {"KeyCtrlLetterTypesControlCode", "20 key Ctrl+C", {"20 keydown vk=43 ch=03 ctrl", "20 keyup vk=43 ch=00 ctrl"}},
    {"KeyModifiersInAnyOrder",
     "20 key Alt+Shift+Ctrl+F12",
     {"20 keydown vk=7B ch=00 shift ctrl alt", "20 keyup vk=7B ch=00 shift ctrl alt"}},
    {"KeyReturn", "20 key Return", {"20 keydown vk=0D ch=0D", "20 keyup vk=0D ch=00"}},
    {"KeyBack", "20 key Back", {"20 keydown vk=08 ch=08", "20 keyup vk=08 ch=00"}},
    {"KeySpace", "20 key Space", {"20 keydown vk=20 ch=20", "20 keyup vk=20 ch=00"}},
    {"KeyDelete", "20 key Delete", {"20 keydown vk=2E ch=00", "20 keyup vk=2E ch=00"}},
    {"KeyArrow", "20 key Left", {"20 keydown vk=25 ch=00", "20 keyup vk=25 ch=00"}},
    {"KeyHome", "20 key Home", {"20 keydown vk=24 ch=00", "20 keyup vk=24 ch=00"}},
    {"Text",
     "30 text aB!",
     {"30 keydown vk=41 ch=61", "30 keyup vk=41 ch=00", "30 keydown vk=42 ch=42 shift", "30 keyup vk=42 ch=00 shift",
      "30 keydown vk=31 ch=21 shift", "30 keyup vk=31 ch=00 shift"}},
    {"TextKeepsBlanksAfterTheFirst",
     "30 text  x ",
     {"30 keydown vk=20 ch=20", "30 keyup vk=20 ch=00", "30 keydown vk=58 ch=78", "30 keyup vk=58 ch=00",
      "30 keydown vk=20 ch=20", "30 keyup vk=20 ch=00"}},
    {"TextWithoutKeyStillTypes", "30 text \xC3\xA9", {"30 keydown vk=00 ch=E9", "30 keyup vk=00 ch=00"}},
    // UTF-8 of two and three bytes, each one character of code page 1252.
    {"TextInTheWindowsCharacterSet",
     "30 text \xE2\x82\xAC\xC3\xAA@",
     {"30 keydown vk=00 ch=80", "30 keyup vk=00 ch=00", "30 keydown vk=00 ch=EA", "30 keyup vk=00 ch=00",
      "30 keydown vk=32 ch=40 shift", "30 keyup vk=32 ch=00 shift"}},
    {"TextOfTheCodePagesHighPunctuation",
     "30 text \xE2\x80\x99\xC5\xB8",
     {"30 keydown vk=00 ch=92", "30 keyup vk=00 ch=00", "30 keydown vk=00 ch=9F", "30 keyup vk=00 ch=00"}},
    {"ItemAlone", "40 item 101", {"40 item 101"}},
    {"ItemNegativeId", "40 item -1", {"40 item -1"}},
    {"ItemArrow", "40 item 3 left", {"40 item 3 left"}},
    {"ItemPageRight", "40 item 3 pageright", {"40 item 3 pageright"}},
    {"ItemThumbInOneSpelling", "40 item 3 thumb=007", {"40 item 3 thumb=7"}},
    {"ItemThumbNegative", "40 item 3 thumb=-2", {"40 item 3 thumb=-2"}},
    {"Shot", "50 shot first-shot_1.x", {"50 shot first-shot_1.x"}},
    {"TabsAndTrailingBlanks", "\t60   move\t1  2  ", {"60 move 1 2"}},
    {"WindowsLineEnd", "70 move 1 2\r", {"70 move 1 2"}},
};

// Holds no state; TEST_P needs a class of its own to which the table's rows are bound.
class ValidLineTest : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidLineTest, ExpandsIntoItsEvents)
{
    const InputScript script = ParseInputScript(GetParam().line, "s.txt");
    // Stops here on a parse error, so that its message is reported rather than a difference
    // between event lists.
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(Describe(script.events), GetParam().events);
}

// The function names each test after its row instead of its index, as in
// Lines/ValidLineTest.ExpandsIntoItsEvents/KeyShiftTab, so a single row can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Lines, ValidLineTest, testing::ValuesIn(kValidLines),
                         [](const testing::TestParamInfo<ValidCase>& info) { return info.param.name; });

// --- Characters typed by "text": the US keyboard's keys.

struct TypedChar {
    // A byte of code page 1252, not of UTF-8; the test converts it before writing it into a
    // script.
    char ch;
    // The key that is pressed, or 0 when no key types the character; the character itself still
    // arrives.
    WORD vk;
    bool shift;
};

// Two characters on one key share a code and differ in shift: ';' and ':' are both 0xBA, the
// second with shift. The last three rows have no key and so expect 0.
const TypedChar kTypedChars[] = {
    {'a', 'A', false}, {'z', 'Z', false}, {'Q', 'Q', true},   {'0', '0', false},  {'9', '9', false},
    {')', '0', true},  {'@', '2', true},  {'^', '6', true},   {' ', VK_SPACE, false}, {'\t', VK_TAB, false},
    {';', 0xBA, false}, {':', 0xBA, true}, {'=', 0xBB, false}, {'+', 0xBB, true},  {',', 0xBC, false},
    {'<', 0xBC, true}, {'-', 0xBD, false}, {'_', 0xBD, true},  {'.', 0xBE, false}, {'>', 0xBE, true},
    {'/', 0xBF, false}, {'?', 0xBF, true}, {'`', 0xC0, false}, {'~', 0xC0, true},  {'[', 0xDB, false},
    {'{', 0xDB, true}, {'\\', 0xDC, false}, {'|', 0xDC, true}, {']', 0xDD, false}, {'}', 0xDD, true},
    {'\'', 0xDE, false}, {'"', 0xDE, true}, {'\x01', 0, false}, {'\x80', 0, false}, {'\xFF', 0, false},
};

// Each character goes through a script of one line and must come back as a press and a release.
// The blank and the tab work as well, because just the first blank after "text" is a separator.
TEST(TextTest, EachCharacterIsTypedOnItsUsKey)
{
    for (const TypedChar& c : kTypedChars) {
        // Names the character by its number, since several rows cannot be printed. The cast to
        // unsigned char keeps 0x80 from showing as a negative value's hex digits.
        SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << int(static_cast<unsigned char>(c.ch)));
        // Scripts are UTF-8, so a raw byte such as 0x80 would be refused as bad text; the
        // conversion turns it into E2 82 AC first.
        const InputScript script = ParseInputScript("0 text " + display::Utf8FromCp1252(std::string(1, c.ch)), "s.txt");
        ASSERT_TRUE(script.ok()) << script.error;
        // Must come before the two references below, which would otherwise reach past the end of a
        // shorter list.
        ASSERT_EQ(script.events.size(), 2u);
        const InputEvent& down = script.events[0].event;
        const InputEvent& up = script.events[1].event;
        EXPECT_EQ(down.type, Type::KeyDown);
        EXPECT_EQ(down.vk, c.vk);
        EXPECT_EQ(down.shift, c.shift);
        EXPECT_EQ(down.ch, c.ch);
        EXPECT_FALSE(down.ctrl || down.alt);
        EXPECT_EQ(up.type, Type::KeyUp);
        EXPECT_EQ(up.vk, c.vk);
        // The release repeats the shift state of the press, so shift counts as held until the key
        // is up.
        EXPECT_EQ(up.shift, c.shift);
    }
}

// Compares the key code of the press. What such keys type is covered by rows of kValidLines, such
// as KeyReturn and KeyDelete.
TEST(KeyNameTest, EveryNamedKeyIsKnownAndTypesItsLetterOrNothing)
{
    // Letters and digits have no VK_ name: their key code is the character code of the capital
    // letter or the digit, so "A" is 0x41.
    const std::pair<std::string, WORD> keys[] = {
        {"F1", VK_F1},         {"F10", VK_F10},     {"F11", VK_F11}, {"F12", VK_F12},   {"Return", VK_RETURN},
        {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},     {"Space", VK_SPACE}, {"Back", VK_BACK}, {"Left", VK_LEFT},
        {"Right", VK_RIGHT},   {"Up", VK_UP},       {"Down", VK_DOWN}, {"Home", VK_HOME}, {"End", VK_END},
        {"Delete", VK_DELETE}, {"A", 'A'},          {"Z", 'Z'},      {"0", '0'},        {"9", '9'},
    };
    for (const auto& [name, vk] : keys) {
        const InputScript script = ParseInputScript("0 key " + name, "s.txt");
        ASSERT_TRUE(script.ok()) << script.error;
        ASSERT_EQ(script.events.size(), 2u) << name;
        EXPECT_EQ(script.events[0].event.vk, vk) << name;
    }
}

// --- Lines that stop the run.

struct BadCase {
    const char* name;
    // A whole script, which may have several lines: falling times and line counting cannot be
    // shown with one.
    std::string text;
    int line;          // the line the error names
    std::string what;  // a part of what the error says
};

// The case as the test's name shows it.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kBadLines[] = {
    {"UnknownEvent", "10 jump 1 2", 1, "unknown event 'jump'"},
    {"EventNamesHaveOneCase", "10 Move 1 2", 1, "unknown event 'Move'"},
    {"TimeNotANumber", "x1 move 1 2", 1, "bad time 'x1'"},
    {"NegativeTime", "-5 move 1 2", 1, "bad time '-5'"},
    {"TimeTooLarge", "99999999999 move 1 2", 1, "bad time"},
    {"TimeWithJunk", "10ms move 1 2", 1, "bad time '10ms'"},
    {"CoordinateNotANumber", "10 move 1 y", 1, "bad coordinate 'y'"},
    {"CoordinateNotWhole", "10 click 2.5 1", 1, "bad coordinate '2.5'"},
    {"DecreasingTime", "10 move 1 2\n\n5 move 1 2", 3, "comes before"},
    {"UnknownKey", "10 key Foo", 1, "unknown key 'Foo'"},
    {"KeyNamesHaveOneCase", "10 key return", 1, "unknown key 'return'"},
    {"LowerCaseLetterKey", "10 key a", 1, "unknown key 'a'"},
    {"FunctionKeyOutOfRange", "10 key F13", 1, "unknown key 'F13'"},
    {"RepeatedModifier", "10 key Shift+Shift+A", 1, "unknown key"},
    {"ModifierAlone", "10 key Shift+", 1, "unknown key"},
    {"UnknownModifier", "10 key Super+A", 1, "unknown key"},
    {"UnknownButton", "10 down side", 1, "unknown button 'side'"},
    {"UnknownClickButton", "10 click 1 2 both", 1, "unknown button 'both'"},
    {"UnknownItemPart", "10 item 5 top", 1, "unknown scroll bar part 'top'"},
    {"ThumbWithoutPosition", "10 item 5 thumb=", 1, "unknown scroll bar part"},
    {"ThumbNotANumber", "10 item 5 thumb=x", 1, "unknown scroll bar part"},
    {"ItemIdNotANumber", "10 item ok", 1, "bad control id 'ok'"},
    {"ShotLeavingTheFolder", "10 shot ../escape", 1, "bad shot name '../escape'"},
    {"ShotInSubfolder", "10 shot a/b", 1, "bad shot name"},
    {"HiddenShot", "10 shot .hidden", 1, "bad shot name"},
    {"ShotWithBlankInName", "10 shot a\tb", 1, "unexpected 'b'"},
    {"ShotNameTooLong", "10 shot " + std::string(101, 'x'), 1, "bad shot name"},
    {"MissingMoveArgument", "10 move 1", 1, "missing arguments (move X Y)"},
    {"MissingEvent", "10", 1, "missing event"},
    {"MissingText", "10 text", 1, "missing arguments (text STRING)"},
    {"MissingTextAfterBlank", "10 text ", 1, "missing arguments (text STRING)"},
    {"MissingShotName", "10 shot", 1, "missing arguments (shot NAME)"},
    {"TextOutsideTheCodePage", "10 move 1 2\n20 text ab\xD0\x96", 2, "character 3 of the text is not"},
    {"TextOfALoneCodePageByte", "10 text caf\xE9", 1, "character 4 of the text is not UTF-8"},
    {"TextCutInsideACharacter", "10 text \xE2\x82", 1, "character 1 of the text"},
    {"TextOfAnOverlongForm", "10 text \xC1\x81", 1, "character 1 of the text"},
    {"MoveJunk", "10 move 1 2 3", 1, "unexpected '3' after move X Y"},
    {"ClickJunk", "10 click 1 2 left extra", 1, "unexpected 'extra'"},
    {"KeyJunk", "10 key A B", 1, "unexpected 'B'"},
    {"UpJunk", "10 up left now", 1, "unexpected 'now'"},
    {"ItemJunk", "10 item 1 left right", 1, "unexpected 'right'"},
    {"CommentsAndBlanksCountAsLines", "# start\n\n   \n10 move 1 2\n  # indented\n20 fly", 6, "unknown event 'fly'"},
    {"FirstErrorStops", "10 move 1 2\n10 jump\n20 fly", 2, "unknown event 'jump'"},
};

class BadLineTest : public testing::TestWithParam<BadCase> {};

// A failure is all or nothing: even when earlier lines were good, as in FirstErrorStops, no events
// are handed out, so half a script cannot run.
TEST_P(BadLineTest, StopsWithFileLineAndWhatIsWrong)
{
    const InputScript script = ParseInputScript(GetParam().text, "dir/input.txt");
    EXPECT_FALSE(script.ok());
    EXPECT_TRUE(script.events.empty());
    // The path appears as it was passed in, folder included, followed by the line:
    // "dir/input.txt:3: ".
    const std::string prefix = "dir/input.txt:" + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(script.error.substr(0, prefix.size()), prefix) << script.error;
    // Looks for a fragment anywhere in the message, so the wording around it may change without
    // breaking the row.
    EXPECT_NE(script.error.find(GetParam().what), std::string::npos) << script.error;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest, testing::ValuesIn(kBadLines),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// --- Whole scripts.

TEST(ScriptTest, LinesKeepTheirOrderAndEqualTimesAreAllowed)
{
    // Three lines share the time 100 and give four events, which must stay in the order written.
    // The comment, the blank line and the final line end add none.
    const InputScript script =
        ParseInputScript("# a session\n0 move 1 1\n\n100 key A\n100 move 2 2\n100 shot one\n250 up left\n", "s.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    const std::vector<std::string> expected = {"0 move 1 1",  "100 keydown vk=41 ch=61", "100 keyup vk=41 ch=00",
                                               "100 move 2 2", "100 shot one",           "250 up left"};
    EXPECT_EQ(Describe(script.events), expected);
}

// A script without events is valid, not an error; the last text also has an indented comment and a
// Windows line end.
TEST(ScriptTest, EmptyOrCommentOnlyScriptHasNoEvents)
{
    for (const char* text : {"", "\n\n", "# nothing\n  # at all\r\n"}) {
        const InputScript script = ParseInputScript(text, "s.txt");
        EXPECT_TRUE(script.ok()) << script.error;
        EXPECT_TRUE(script.events.empty());
    }
}

// Returns nothing because ASSERT_NE needs a void function; on failure it leaves this helper, not
// the calling test. The text must hold no null character, as fputs stops there.
void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes unchanged, so line ends reach the parser exactly as the test
    // spelled them.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

TEST(LoadScriptTest, ReadsTheFile)
{
    // Has to live until the script is loaded: its destructor removes the folder and the file in
    // it.
    ScratchFolder folder;
    const std::string path = folder.file("input.txt");
    WriteFile(path, "10 click 3 4\n20 key Escape\n");
    const InputScript script = display::LoadInputScript(path);
    ASSERT_TRUE(script.ok()) << script.error;
    const std::vector<std::string> expected = {"10 move 3 4", "10 down left", "10 up left", "20 keydown vk=1B ch=1B",
                                               "20 keyup vk=1B ch=00"};
    EXPECT_EQ(Describe(script.events), expected);
}

TEST(LoadScriptTest, ErrorsNameTheFile)
{
    ScratchFolder folder;
    const std::string path = folder.file("input.txt");
    WriteFile(path, "10 click 3 4\n20 wobble\n");
    const InputScript script = display::LoadInputScript(path);
    EXPECT_TRUE(script.events.empty());
    // The 4 is the length of ":2: ", so the comparison covers the full path, the line number and
    // the blank after it.
    EXPECT_EQ(script.error.substr(0, path.size() + 4), path + ":2: ") << script.error;
}

TEST(LoadScriptTest, MissingFileIsAnErrorNamingIt)
{
    ScratchFolder folder;
    // The folder is newly made and nothing is written to it, so this name cannot exist.
    const std::string path = folder.file("absent.txt");
    const InputScript script = display::LoadInputScript(path);
    EXPECT_FALSE(script.ok());
    EXPECT_TRUE(script.events.empty());
    EXPECT_NE(script.error.find(path), std::string::npos) << script.error;
}

}  // namespace
}  // namespace display_test
