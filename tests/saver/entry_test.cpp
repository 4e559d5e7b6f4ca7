// The entry: the mode each command line chooses, the F1 filter of the
// program's dialog boxes, and the module as the system sees it.
#include "host/entry.h"

#include "host/exports.h"
#include "kernel/module.h"
#include "resources/pockmark_module.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Mode choice

struct ModeCase {
    const char* commandLine;
    SaverMode mode;
};

// The quotes make leading and trailing spaces visible, as in " /s" and "/s ".
void PrintTo(const ModeCase& c, std::ostream* out) { *out << "\"" << c.commandLine << "\""; }

class Modes : public testing::TestWithParam<ModeCase> {};

TEST_P(Modes, TheWholeCommandLineChoosesIgnoringCase)
{
    EXPECT_EQ(ChooseMode(GetParam().commandLine), GetParam().mode);
}

constexpr SaverMode Saver = SaverMode::RunSaver;
constexpr SaverMode Owned = SaverMode::ConfigureWithOwner;
constexpr SaverMode Alone = SaverMode::ConfigureWithoutOwner;

// A match is the letter s or c in either case, alone or after a single '/' or '-'. Nothing is
// trimmed and no prefix is enough, so "/s " and "/s1" fall to the mode without an owner, as do the
// empty line and unknown letters.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Modes,
    testing::Values(ModeCase{"/s", Saver}, ModeCase{"-s", Saver}, ModeCase{"s", Saver}, ModeCase{"/S", Saver},
                    ModeCase{"-S", Saver}, ModeCase{"S", Saver}, ModeCase{"/c", Owned}, ModeCase{"-c", Owned},
                    ModeCase{"c", Owned}, ModeCase{"/C", Owned}, ModeCase{"-C", Owned}, ModeCase{"C", Owned},
                    ModeCase{"", Alone}, ModeCase{" /s", Alone}, ModeCase{"/s ", Alone}, ModeCase{"/s1", Alone},
                    ModeCase{"x", Alone}, ModeCase{"/c ", Alone}, ModeCase{"/p", Alone}, ModeCase{"/sc", Alone},
                    ModeCase{"/", Alone}, ModeCase{"//s", Alone}));

// ---------------------------------------------------------------------------
// The F1 filter

// The filter installed before this one: it records what was passed on.
struct Passed {
    int code;
    WPARAM wParam;
    // The caller's pointer, not a copy, so a test can check that the very same MSG was handed on.
    // It may be followed only while that MSG lives.
    LPMSG message;
};
// At namespace scope because NextFilter is a plain function pointer and carries no fixture with
// it. HelpFilter clears it before and after each test.
std::vector<Passed> passedOn;
// Differs from 0 and 1, the answers expected of HelpKeyFilter itself, so a result shows which of
// the two filters gave it.
constexpr LRESULT NextFilterAnswer = 0x4321;

LRESULT RecordingNextFilter(int code, WPARAM wParam, LPMSG message)
{
    passedOn.push_back(Passed{code, wParam, message});
    return NextFilterAnswer;
}

// Windows as a dialog box holds them: a popup dialog owned by a popup, an
// edit field in it, and a button in a child panel of the dialog.
class HelpFilter : public testing::Test {
protected:
    HelpFilter() : session(Options())
    {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.hInstance = platform::kInstance;
        windowClass.lpszClassName = "FilterTestWindow";
        // The dialog and the panel below are made from this class, so it has to be registered
        // before the first call of Make.
        RegisterClass(&windowClass);
        owner = session.window();
        // WS_POPUP without WS_CHILD makes `owner` the owner and not the parent. GetParent returns
        // the owner for such a window, so a walk upwards that ignored the style would go one
        // window too far.
        dialog = Make(0, WS_POPUP | WS_VISIBLE | WS_CAPTION, owner, "FilterTestWindow");
        field = Make(107, WS_CHILD | WS_VISIBLE | WS_BORDER, dialog, "edit");
        panel = Make(110, WS_CHILD | WS_VISIBLE, dialog, "FilterTestWindow");
        // Two levels below the dialog, so a filter that looked only at the direct parent would
        // stop at the panel.
        nested = Make(111, WS_CHILD | WS_VISIBLE, panel, "button");
        // HelpKeyFilter's two globals are set here by hand: the message it posts and the filter it
        // passes on to.
        HelpMessage = RegisterWindowMessage("ScreenSaver.Pockmark");
        NextFilter = RecordingNextFilter;
        passedOn.clear();
        session.pump();
    }
    ~HelpFilter() override
    {
        // Both globals outlive the fixture. Left set, they would carry this test's message number
        // and recording filter into later tests.
        HelpMessage = 0;
        NextFilter = nullptr;
        passedOn.clear();
    }

    static SessionOptions Options()
    {
        SessionOptions options;
        // These tests look at the message queue and the recorded filter calls, so no call trace is
        // needed.
        options.trace = false;
        return options;
    }

    static HWND Make(int id, DWORD style, HWND parent, const char* className)
    {
        // The menu argument is the control's id for a child window. For the popup dialog the id is
        // 0, which means no menu.
        return CreateWindowEx(0, className, "", style, 10, 10, 100, 40, parent, static_cast<HMENU>(id),
                              platform::kInstance, nullptr);
    }

    // The help messages waiting in the queue, taken out of it.
    static std::vector<MSG> TakeHelpMessages()
    {
        std::vector<MSG> taken;
        MSG message;
        // Window 0 takes messages for every window of the thread, so a help message posted to the
        // wrong window is found too. Other messages are removed and dropped.
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
            if (message.message == HelpMessage)
                taken.push_back(message);
        return taken;
    }

    HeadlessSession session;
    HWND owner = 0, dialog = 0, field = 0, panel = 0, nested = 0;
};

struct PassCase {
    const char* name;
    int code;
    UINT message;
    WPARAM key;
    bool passed;    // handed on to the next filter, whose answer is then the result
    LRESULT result;  // when not passed on
};

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class PassingOn : public HelpFilter, public testing::WithParamInterface<PassCase> {};

TEST_P(PassingOn, EverythingButF1InADialogGoesOnOrStops)
{
    const PassCase& c = GetParam();
    MSG message{field, c.message, c.key, 0, 0, {}};
    // The 7 is only a marker: the next filter must receive the same wParam.
    const LRESULT result = HelpKeyFilter(c.code, 7, &message);
    if (c.passed) {
        EXPECT_EQ(result, NextFilterAnswer);
        ASSERT_EQ(passedOn.size(), 1u);
        EXPECT_EQ(passedOn[0].code, c.code);
        EXPECT_EQ(passedOn[0].wParam, 7);
        EXPECT_EQ(passedOn[0].message, &message);
    } else {
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(passedOn.empty());
    }
    // Holds for both outcomes: neither a stopped nor a passed message may ask for help.
    EXPECT_TRUE(TakeHelpMessages().empty());
}

// A negative code has to go on, as the rules for Windows hooks demand. The menu and message box
// codes stop with 0 even for F1. In a dialog box only WM_KEYDOWN counts, and the "Character" row
// shows why the message must be checked as well as the key: 'p' is 0x70, the same value as VK_F1.
INSTANTIATE_TEST_SUITE_P(
    Messages, PassingOn,
    testing::Values(PassCase{"NegativeCode", -1, WM_KEYDOWN, VK_F1, true, 0},
                    PassCase{"MenuCodeStops", MSGF_MENU, WM_KEYDOWN, VK_F1, false, 0},
                    PassCase{"MessageBoxCodeStops", MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, false, 0},
                    PassCase{"F1KeyUp", MSGF_DIALOGBOX, WM_KEYUP, VK_F1, true, 0},
                    PassCase{"OtherKeyDown", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, true, 0},
                    PassCase{"F1AsSystemKey", MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F1, true, 0},
                    PassCase{"Character", MSGF_DIALOGBOX, WM_CHAR, 'p', true, 0}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Which window the F1 key-down came to, by name, for the table below.
enum class From { Field, Dialog, Nested, Panel };

struct TargetCase {
    const char* name;
    From from;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class F1Target : public HelpFilter, public testing::WithParamInterface<TargetCase> {};

TEST_P(F1Target, PostsTheHelpMessageToTheDialogAndTakesTheKey)
{
    // Indexed by the value of From, so the order here must match the enumerators.
    const HWND windows[] = {field, dialog, nested, panel};
    MSG message{windows[static_cast<int>(GetParam().from)], WM_KEYDOWN, VK_F1, 0, 0, {}};
    // A window that could not be created would be 0, and the filter would then be tried on no
    // window at all.
    ASSERT_NE(message.hwnd, 0);
    // A nonzero answer from a message filter tells the system that the message has been dealt
    // with, so the dialog box doesn't process the key as well.
    EXPECT_EQ(HelpKeyFilter(MSGF_DIALOGBOX, 0, &message), 1);
    EXPECT_TRUE(passedOn.empty());
    std::vector<MSG> help = TakeHelpMessages();
    // Exactly one: the windows passed on the way up must not get a message of their own.
    ASSERT_EQ(help.size(), 1u);
    // The walk stops at the dialog, which is no child; its owner gets nothing.
    EXPECT_EQ(help[0].hwnd, dialog);
    EXPECT_EQ(help[0].wParam, 0);
    EXPECT_EQ(help[0].lParam, 0);
}

// The starts cover no step up (the dialog), one (the field and the panel) and two (the nested
// button).
INSTANTIATE_TEST_SUITE_P(Windows, F1Target,
                         testing::Values(TargetCase{"EditField", From::Field}, TargetCase{"TheDialog", From::Dialog},
                                         TargetCase{"ControlInAChildPanel", From::Nested},
                                         TargetCase{"ThePanel", From::Panel}),
                         [](const testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The module's face to the system

class ModuleFacts : public testing::Test {
protected:
    HeadlessSession session{Options()};

    static SessionOptions Options()
    {
        SessionOptions options;
        // The session runs with the program's own module, whose name, icon and exports these tests
        // look up.
        options.module = &PockmarkModule;
        options.trace = false;
        return options;
    }
};

TEST_F(ModuleFacts, NameAndDescriptionMarkAScreenSaver)
{
    const PLATFORMMODULE* module = kernel::CurrentModule();
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->name, "Pockmark");
    EXPECT_STREQ(module->description, "SCRNSAVE :Zerk-Pockmarks");
    EXPECT_EQ(module->expectedVersion, 0x030A);
    EXPECT_EQ(GetModuleHandle("Pockmark"), platform::kInstance);
    // Module names are matched without regard to case.
    EXPECT_EQ(GetModuleHandle("POCKMARK"), platform::kInstance);
}

TEST_F(ModuleFacts, IconHundredIsTheModulesIcon)
{
    EXPECT_NE(FindResource(platform::kInstance, MAKEINTRESOURCE(100), RT_GROUP_ICON), 0);
    EXPECT_NE(LoadIcon(platform::kInstance, MAKEINTRESOURCE(100)), 0);
}

struct ExportCase {
    const char* name;
    WORD ordinal;
    FARPROC address;
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// A template because the exported procedures differ in type. The result is only compared with what
// GetProcAddress returns, never called through.
template <class Proc>
FARPROC Address(Proc proc)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

class Exports : public ModuleFacts, public testing::WithParamInterface<ExportCase> {};

// GetProcAddress reads a name pointer whose high word is zero as an ordinal, which is what
// MAKEINTRESOURCE builds. Both lookups must end at the same procedure.
TEST_P(Exports, AreFoundByNameAndByOrdinal)
{
    const ExportCase& c = GetParam();
    HMODULE module = GetModuleHandle("Pockmark");
    EXPECT_EQ(GetProcAddress(module, c.name), c.address);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(c.ordinal)), c.address);
}

// Names and ordinals are both ways in from outside, so renaming a procedure or renumbering the
// list breaks whoever uses the old one.
INSTANTIATE_TEST_SUITE_P(
    Procedures, Exports,
    testing::Values(ExportCase{"SCREENSAVERPROC", 1, Address(&SCREENSAVERPROC)},
                    ExportCase{"SCREENSAVERCONFIGUREDIALOG", 2, Address(&SCREENSAVERCONFIGUREDIALOG)},
                    ExportCase{"DLGCHANGEPASSWORD", 3, Address(&DLGCHANGEPASSWORD)},
                    ExportCase{"DLGGETPASSWORD", 4, Address(&DLGGETPASSWORD)},
                    ExportCase{"DLGINVALIDPASSWORD", 5, Address(&DLGINVALIDPASSWORD)}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST_F(ModuleFacts, TheDefaultHandlingAndTheFilterAreNotExported)
{
    HMODULE module = GetModuleHandle("Pockmark");
    EXPECT_EQ(GetProcAddress(module, "SaverDefaultProc"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "HelpKeyFilter"), nullptr);
    // 6 is the first number after the five exports, so an export added there fails here.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(6)), nullptr);
}

}  // namespace
