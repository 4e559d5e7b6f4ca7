// The messages of the dialog manager and of the pointer: modal dialogs
// nested two deep with a message box on top, DM_GETDEFID and DM_SETDEFID,
// the dialog keyboard in the change-password dialog, and quick clicks on
// windows with and without CS_DBLCLKS. Tables of Windows facts in the form
// of window_sequences.h, whose recorder they share: each line is marked
// sent, posted, defwinproc or dlgmgr (sent by the dialog manager itself:
// DialogBox, MessageBox, the dialog class's procedure, and the keys and
// mnemonics their modal loops handle).
//
// The dialogs and their controls are heard through their window procedures,
// replaced (SetWindowLongPtr) as the dialog procedure hears WM_INITDIALOG,
// so what they hear as they are made is left out; a message box is heard
// from the moment its owner learns of it, as it takes the activation.
//
// Each row is the messages between one input and the next. The input is
// real on both sides: the headless display's input script on the platform,
// SendInput on Win32, fed one line at a time whenever the program has
// nothing else to do (a timer, the last message there is). "open" is what a
// dialog hears before the first input; "send MESSAGE [wParam]" is sent by
// the dialog procedure as the dialog initialises, and the row ends with
// what the message answered.
#pragma once

#include "window_sequences.h"

#include "resources/resource_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dialog_sequences {

using window_sequences::Differs;
using window_sequences::Heard;
using window_sequences::Within;
using Kind = window_sequences::Recorder::Kind;

#ifdef _WIN32
using DialogAnswer = INT_PTR;
#else
using DialogAnswer = BOOL;
#endif

struct Row {
    const char* action;  // "open", "send MESSAGE [wParam]", or a line of the input script
    std::vector<std::string> heard;
    Differs differs = Differs::No;
    std::vector<std::string> windows = {};  // what the NT family gives instead
    const char* why = nullptr;
    int at = -1;  // ms after the table's start that the input comes; -1: 10 ms after the one before
};

enum class Scene {
    Nested,      // outer over a plain window: OK opens inner, whose OK shows a message box
    DefaultIds,  // the change-password dialog, sending the "send" rows as it initialises
    Keyboard,    // the change-password dialog; Cancel closes it
    Clicks,      // a plain window at (50, 40), 200 x 200, of a class with `classStyle`
};

struct Table {
    const char* name;
    Scene scene;
    std::set<UINT> kept;
    std::vector<Row> rows;
    UINT classStyle = 0;
    int start = 0;  // ms of the run before the first input
};

inline bool IsInput(const Row& row)
{
    return std::strncmp(row.action, "key ", 4) == 0 || std::strncmp(row.action, "item ", 5) == 0 ||
           std::strncmp(row.action, "click ", 6) == 0;
}

// An input of a table, and when it comes, in ms of the run.
struct Input {
    int time;
    std::string line;
};

inline std::vector<Input> Inputs(const Table& table)
{
    std::vector<Input> inputs;
    int last = table.start;
    for (const Row& row : table.rows) {
        if (!IsInput(row))
            continue;
        last = row.at >= 0 ? table.start + row.at : last + 10;
        inputs.push_back({last, row.action});
    }
    return inputs;
}

// The table's inputs as the headless display's input script.
inline std::string Script(const Table& table)
{
    std::string script;
    for (const Input& input : Inputs(table))
        script += std::to_string(input.time) + ' ' + input.line + '\n';
    return script;
}

// ---------------------------------------------------------------------------
// Hearing the dialogs and their controls

inline std::map<HWND, WNDPROC>& Originals()
{
    static std::map<HWND, WNDPROC> originals;
    return originals;
}

inline LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Heard().heard(window, message, wParam, lParam, window_sequences::KindNow(window, message));
    auto found = Originals().find(window);
    if (found == Originals().end())
        return DefWindowProc(window, message, wParam, lParam);
    WNDPROC original = found->second;
    LRESULT result;
    {
        // A dialog's own class procedure is the dialog manager; a control's is the control.
        Within inside(Heard().isDialog(window) ? "dlgmgr" : "sent");
        result = CallWindowProc(original, window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY)
        Originals().erase(window);
    return result;
}

struct Control {
    int id;
    const char* name;
    Kind kind;
};

// Names the dialog and its controls, and hears them from now on.
inline void Adopt(HWND dialog, const char* name, const std::vector<Control>& controls)
{
    auto hear = [](HWND window, const char* windowName, Kind kind) {
        Heard().name(window, windowName, kind);
        Originals()[window] =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    };
    hear(dialog, name, Kind::Dialog);
    for (const Control& control : controls)
        if (HWND window = GetDlgItem(dialog, control.id))
            hear(window, control.name, control.kind);
}

// ---------------------------------------------------------------------------
// The rows: cut at each input that begins, as the modal loops take it

class Rows {
public:
    void cut() { rows_.push_back(Heard().take()); }
    std::vector<std::vector<std::string>> take() { return std::exchange(rows_, {}); }

private:
    std::vector<std::vector<std::string>> rows_;
};

inline Rows& TheRows()
{
    static Rows rows;
    return rows;
}

// A key or button going down, not Shift, Ctrl or Alt alone.
inline bool BeginsAnInput(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return msg.wParam != VK_SHIFT && msg.wParam != VK_CONTROL && msg.wParam != VK_MENU;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return true;
    default: return false;
    }
}

// What a loop does with each message it takes, before it goes on.
inline void Took(const MSG& msg)
{
    if (BeginsAnInput(msg))
        TheRows().cut();
    window_sequences::Taken(msg);
}

// The modal loops hand every message they take to the message filter first.
#ifdef _WIN32
inline LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && lParam)
        Took(*reinterpret_cast<const MSG*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Filtering {
public:
    Filtering() : hook_(SetWindowsHookEx(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId())) {}
    ~Filtering() { UnhookWindowsHookEx(hook_); }
    Filtering(const Filtering&) = delete;
    Filtering& operator=(const Filtering&) = delete;

private:
    HHOOK hook_;
};
#else
inline LRESULT Filter(int, WPARAM, LPMSG msg)
{
    if (msg)
        Took(*msg);
    return 0;
}

class Filtering {
public:
    Filtering() { SetWindowsHook(WH_MSGFILTER, Filter); }
    ~Filtering() { UnhookWindowsHook(WH_MSGFILTER, Filter); }
    Filtering(const Filtering&) = delete;
    Filtering& operator=(const Filtering&) = delete;
};
#endif

// ---------------------------------------------------------------------------
// The input on Win32: each line as SendInput makes it, from a timer, which
// ticks only when every message before it has been handled. A line goes
// once the focus has stayed put for five ticks: a window that has just
// been shown may still be taking it.

#ifdef _WIN32
inline WORD KeyCode(const std::string& name)
{
    if (name.size() == 1)
        return static_cast<WORD>(name[0]);
    static const std::map<std::string, WORD> keys{
        {"Tab", VK_TAB},   {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},  {"Back", VK_BACK},
        {"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN},    {"Home", VK_HOME},
        {"End", VK_END},   {"Delete", VK_DELETE}, {"Shift", VK_SHIFT},   {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU}};
    auto it = keys.find(name);
    return it != keys.end() ? it->second : 0;
}

inline INPUT Key(WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKey(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A button event at screen point (x, y), at `time` (0: now). The event
// carries its own point: a cursor put there a tick before may since have
// been moved by what Wine hears late from the X server.
inline INPUT Button(int x, int y, bool up, DWORD time)
{
    // Absolute points run 0..65535 across the screen; rounding up makes
    // Wine's scaling back land on (x, y) itself.
    const auto scale = [](int point, int size) { return static_cast<LONG>((point * 65536 + size - 1) / size); };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = scale(x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = scale(y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | (up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN);
    input.mi.time = time;
    return input;
}

// A click at screen point (x, y), at `time` (0: now).
inline std::vector<INPUT> ClickAt(int x, int y, DWORD time)
{
    return {Button(x, y, false, time), Button(x, y, true, time)};
}

// The events of a line of the input script; a click's at `time`.
inline std::vector<INPUT> Events(const std::string& line, DWORD time)
{
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "key") {
        std::string keys;
        in >> keys;
        std::vector<WORD> held;
        for (std::size_t plus; (plus = keys.find('+')) != std::string::npos; keys.erase(0, plus + 1))
            held.push_back(KeyCode(keys.substr(0, plus)));
        std::vector<INPUT> inputs;
        for (WORD vk : held)
            inputs.push_back(Key(vk, false));
        inputs.push_back(Key(KeyCode(keys), false));
        inputs.push_back(Key(KeyCode(keys), true));
        for (auto vk = held.rbegin(); vk != held.rend(); ++vk)
            inputs.push_back(Key(*vk, true));
        return inputs;
    }
    if (what == "item") {
        // At the centre of the control in the active dialog.
        int id = 0;
        in >> id;
        RECT rect{};
        GetWindowRect(GetDlgItem(GetActiveWindow(), id), &rect);
        return ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0);
    }
    int x = 0, y = 0;
    in >> x >> y;
    return ClickAt(x, y, time);
}

struct Feed {
    std::vector<Input> inputs;
    DWORD start = 0;  // the tick count the times count from
    std::size_t next = 0;
    int idle = 0;
    HWND focus = nullptr;  // the focus at the last tick
    int settled = 0;       // ticks since the focus or the foreground last moved
};

inline Feed& Feeding()
{
    static Feed feed;
    return feed;
}

inline void CALLBACK FeedNext(HWND, UINT, UINT_PTR, DWORD)
{
    Feed& feed = Feeding();
    // The input goes to the foreground window: the one the program made active.
    if (HWND active = GetActiveWindow(); active && GetForegroundWindow() != active) {
        SetForegroundWindow(active);
        feed.settled = 0;
        return;
    }
    if (HWND focus = GetFocus(); focus != feed.focus) {
        feed.focus = focus;
        feed.settled = 0;
        return;
    }
    if (++feed.settled < 5)
        return;
    if (feed.next < feed.inputs.size()) {
        feed.settled = 0;
        const Input& input = feed.inputs[feed.next++];
        std::vector<INPUT> inputs = Events(input.line, feed.start + static_cast<DWORD>(input.time));
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        return;
    }
    // Ten seconds after the last input, the scene should long have ended:
    // some input went astray. What each row heard so far tells where.
    if (++feed.idle > 500) {
        std::printf("the scene did not end after its last input: the input did not arrive as scripted\n");
        TheRows().cut();
        for (const std::vector<std::string>& row : TheRows().take()) {
            std::printf("  heard:");
            for (const std::string& line : row)
                std::printf(" [%s]", line.c_str());
            std::printf("\n");
        }
        std::fflush(stdout);
        std::exit(3);
    }
}

class Feeder {
public:
    explicit Feeder(const Table& table)
    {
        Feeding() = Feed{Inputs(table), GetTickCount()};
        timer_ = SetTimer(nullptr, 0, 20, FeedNext);
    }
    ~Feeder() { KillTimer(nullptr, timer_); }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

private:
    UINT_PTR timer_;
};
#endif

// ---------------------------------------------------------------------------
// The scenes

inline HINSTANCE& Instance()
{
    static HINSTANCE instance = 0;
    return instance;
}

inline const Table*& Playing()
{
    static const Table* table = nullptr;
    return table;
}

inline const std::vector<Control>& ChangePasswordControls()
{
    static const std::vector<Control> controls{{IDC_OLDLABEL, "old.label", Kind::Window},
                                               {IDC_OLDPASSWORD, "old", Kind::Edit},
                                               {IDC_NEWLABEL, "new.label", Kind::Window},
                                               {IDC_NEWPASSWORD, "new", Kind::Edit},
                                               {IDC_RETYPELABEL, "retype.label", Kind::Window},
                                               {IDC_RETYPEPASSWORD, "retype", Kind::Edit},
                                               {IDOK, "ok", Kind::Button},
                                               {IDC_PASSWORDHELP, "help", Kind::Button},
                                               {IDCANCEL, "cancel", Kind::Button}};
    return controls;
}

// The notice's controls, by the dialog's name; its text has no id (0xFFFF).
inline std::vector<Control> NoticeControls(const std::string& name)
{
    static std::set<std::string> names;  // the names outlive the rows that print them
    auto text = [&](const char* part) { return names.insert(name + part).first->c_str(); };
    return {{IDC_PROMPTICON, text(".icon"), Kind::Window},
            {0xFFFF, text(".text"), Kind::Window},
            {IDOK, text(".ok"), Kind::Button}};
}

// At WM_INITDIALOG: the dialog and its controls are named and heard from
// now on, WM_INITDIALOG first.
inline void HearInitDialog(HWND dialog, const char* name, const std::vector<Control>& controls, WPARAM wParam,
                           LPARAM lParam)
{
    Adopt(dialog, name, controls);
    Heard().heard(dialog, WM_INITDIALOG, wParam, lParam, window_sequences::KindNow(dialog, WM_INITDIALOG));
}

// The "send" rows, each sent to the dialog and ended with its answer.
inline void SendRows(HWND dialog)
{
    for (const Row& row : Playing()->rows) {
        char message[16] = {};
        unsigned wParam = 0;
        if (std::sscanf(row.action, "send %15s %u", message, &wParam) < 1)
            continue;
        const UINT number = std::strcmp(message, "DM_SETDEFID") == 0 ? DM_SETDEFID : DM_GETDEFID;
        const DWORD answer = static_cast<DWORD>(SendMessage(dialog, number, static_cast<WPARAM>(wParam), 0));
        Heard().note("answer " + std::to_string(LOWORD(answer)) + ' ' + std::to_string(HIWORD(answer)));
        TheRows().cut();
    }
}

inline DialogAnswer CALLBACK ChangePasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The dialog tries its default ids before it shows.
        HearInitDialog(dialog, "dialog", ChangePasswordControls(), wParam, lParam);
        if (Playing()->scene == Scene::DefaultIds) {
            Within inside("sent");
            SendRows(dialog);
        }
        return TRUE;
    case WM_COMMAND:
        // Cancel closes the dialog; the other buttons do nothing.
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default: return FALSE;
    }
}

// The inner dialog: its OK shows a message box, and closes the dialog when the box is gone.
inline DialogAnswer CALLBACK InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        HearInitDialog(dialog, "inner", NoticeControls("inner"), wParam, lParam);
        return TRUE;
    case WM_ACTIVATE:
        // The message box is heard once it takes the activation from inner.
        if (HWND to = window_sequences::WindowIn(lParam); LOWORD(wParam) == WA_INACTIVE && to && !Heard().named(to))
            Adopt(to, "box", {{IDOK, "box.ok", Kind::Button}, {0xFFFF, "box.text", Kind::Window}});
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            {
                Within inside("dlgmgr");
                MessageBox(dialog, "Shown", "Box", MB_OK);
            }
            EndDialog(dialog, 2);
        }
        return TRUE;
    default: return FALSE;
    }
}

// The outer dialog: its OK opens the inner one, Escape closes it.
inline DialogAnswer CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        HearInitDialog(dialog, "outer", NoticeControls("outer"), wParam, lParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Within inside("dlgmgr");
            DialogBox(Instance(), MAKEINTRESOURCE(IDD_INVALIDPASSWORD), dialog, InnerProc);
        } else {
            EndDialog(dialog, 1);
        }
        return TRUE;
    default: return FALSE;
    }
}

inline void OpenDialog(int id, HWND owner, decltype(&OuterProc) proc)
{
    Filtering filtering;
    Within inside("dlgmgr");
    DialogBox(Instance(), MAKEINTRESOURCE(id), owner, proc);
}

inline void PlayNested()
{
    window_sequences::RegisterTheClass();
    Heard().naming("top");
    HWND top =
        CreateWindow(window_sequences::kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, Instance(), nullptr);
    window_sequences::Pump();
    Heard().take();
    OpenDialog(IDD_INVALIDPASSWORD, top, OuterProc);
    TheRows().cut();
    DestroyWindow(top);
}

// Handles messages until the button has come up once per click.
inline void PlayClicks(const Table& table)
{
    const char* name = table.classStyle & CS_DBLCLKS ? "SequenceDoubleClicks" : "SequenceSingleClicks";
    WNDCLASS clicked{};
    clicked.style = table.classStyle;
    clicked.lpfnWndProc = window_sequences::RecordingProc;
    clicked.lpszClassName = name;
    RegisterClass(&clicked);
    Heard().naming("window");
    // What the window hears as it opens is the "open" row's, taken by the
    // loop below: a pump of its own here could take the first click unheard.
    HWND window = CreateWindow(name, "", WS_POPUP | WS_VISIBLE, 50, 40, 200, 200, 0, 0, Instance(), nullptr);
    int clicks = static_cast<int>(Inputs(table).size());
    MSG msg;
    while (clicks > 0 && GetMessage(&msg, 0, 0, 0)) {
        Took(msg);
        if (msg.message == WM_LBUTTONUP)
            --clicks;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        window_sequences::Now().dispatching = false;
    }
    TheRows().cut();
    DestroyWindow(window);
}

// Plays a table's scene with its input; gives what each row heard.
inline std::vector<std::vector<std::string>> Run(const Table& table, HINSTANCE instance)
{
    Instance() = instance;
    Playing() = &table;
    Originals().clear();
    Heard().forgetNames();
    Heard().keep(table.kept);
    Heard().take();
    TheRows().take();
#ifdef _WIN32
    Feeder feeder(table);
#endif
    switch (table.scene) {
    case Scene::Nested: PlayNested(); break;
    case Scene::DefaultIds:
    case Scene::Keyboard:
        OpenDialog(IDD_CHANGEPASSWORD, 0, ChangePasswordProc);
        TheRows().cut();
        break;
    case Scene::Clicks: PlayClicks(table); break;
    }
    Playing() = nullptr;
    return TheRows().take();
}

inline std::vector<Table> Tables()
{
    const char* const kEndDialog =
        "Windows 3.1's EndDialog only marks the dialog, which DialogBox takes down after its loop; the NT family's "
        "EndDialog also gives the focus to the dialog itself, then hides it and activates its owner at once";
    const char* const kClick =
        "Windows 3.1 has no BM_CLICK: its dialog manager presses the button itself with WM_LBUTTONDOWN and "
        "WM_LBUTTONUP; the NT family sends BM_CLICK, and the button sends them to itself";
    std::set<UINT> focusAndCommands{WM_SETFOCUS,    WM_KILLFOCUS, EM_SETSEL,   WM_COMMAND,
                                    WM_LBUTTONDOWN, WM_LBUTTONUP, DM_GETDEFID, BM_SETSTYLE};
#ifdef BM_CLICK
    focusAndCommands.insert(BM_CLICK);
#endif
    const std::set<UINT> clicks{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    // Three quick clicks at (100, 100), then one more after the double-click
    // time; the window's client area starts at (50, 40). The second press of a
    // quick pair at one place is a double click on a class with CS_DBLCLKS, a
    // third one a plain press again; without CS_DBLCLKS every press is plain.
    const std::vector<Row> plainClicks{
        {"open", {}},
        {"click 100 100",
         {"posted window WM_LBUTTONDOWN 50,60", "posted window WM_LBUTTONUP 50,60"},
         Differs::No,
         {},
         nullptr,
         0},
        {"click 100 100",
         {"posted window WM_LBUTTONDOWN 50,60", "posted window WM_LBUTTONUP 50,60"},
         Differs::No,
         {},
         nullptr,
         50},
        {"click 100 100",
         {"posted window WM_LBUTTONDOWN 50,60", "posted window WM_LBUTTONUP 50,60"},
         Differs::No,
         {},
         nullptr,
         100},
        {"click 100 100",
         {"posted window WM_LBUTTONDOWN 50,60", "posted window WM_LBUTTONUP 50,60"},
         Differs::No,
         {},
         nullptr,
         1900},
    };
    std::vector<Row> doubleClicks = plainClicks;
    doubleClicks[2].heard = {"posted window WM_LBUTTONDBLCLK 50,60", "posted window WM_LBUTTONUP 50,60"};
    return {
        {"modal dialogs two deep, a message box on top",
         Scene::Nested,
         {WM_INITDIALOG, WM_SHOWWINDOW, WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS,
          WM_KILLFOCUS, WM_COMMAND, WM_DESTROY, WM_NCDESTROY},
         {
             // DialogBox disables top, which loses the focus; WM_INITDIALOG names the
             // first tab stop, whose focus activates outer while it is still hidden.
             {"open",
              {"dlgmgr top WM_KILLFOCUS 0", "dlgmgr top WM_ENABLE 0", "dlgmgr outer WM_INITDIALOG outer.ok",
               "dlgmgr top WM_NCACTIVATE 0", "dlgmgr top WM_ACTIVATE WA_INACTIVE outer", "dlgmgr outer WM_NCACTIVATE 1",
               "dlgmgr outer WM_ACTIVATE WA_ACTIVE top", "dlgmgr outer.ok WM_SETFOCUS 0",
               "dlgmgr outer WM_SHOWWINDOW 1"}},
             // Enter on outer's OK: DialogBox opens inner over outer.
             {"key Return",
              {"dlgmgr outer WM_COMMAND 1 outer.ok 0", "dlgmgr outer WM_ENABLE 0",
               "dlgmgr inner WM_INITDIALOG inner.ok", "dlgmgr outer WM_NCACTIVATE 0",
               "dlgmgr outer WM_ACTIVATE WA_INACTIVE inner", "dlgmgr inner WM_NCACTIVATE 1",
               "dlgmgr inner WM_ACTIVATE WA_ACTIVE outer", "dlgmgr outer.ok WM_KILLFOCUS inner.ok",
               "dlgmgr inner.ok WM_SETFOCUS outer.ok", "dlgmgr inner WM_SHOWWINDOW 1"}},
             // Enter on inner's OK: a message box over inner, heard from its activation.
             {"key Return",
              {"dlgmgr inner WM_COMMAND 1 inner.ok 0", "dlgmgr inner WM_ENABLE 0", "dlgmgr inner WM_NCACTIVATE 0",
               "dlgmgr inner WM_ACTIVATE WA_INACTIVE ?", "dlgmgr box WM_NCACTIVATE 1",
               "dlgmgr box WM_ACTIVATE WA_ACTIVE inner", "dlgmgr inner.ok WM_KILLFOCUS box.ok",
               "dlgmgr box.ok WM_SETFOCUS inner.ok", "dlgmgr box WM_SHOWWINDOW 1"}},
             // Enter on the box's OK: the box goes, giving the activation back to inner;
             // then EndDialog closes inner. All the windows going hear WM_DESTROY before
             // any hears WM_NCDESTROY.
             {"key Return",
              {"dlgmgr box WM_COMMAND 1 box.ok 0",
               "dlgmgr inner WM_ENABLE 1",
               "dlgmgr box WM_NCACTIVATE 0",
               "dlgmgr box WM_ACTIVATE WA_INACTIVE inner",
               "dlgmgr inner WM_NCACTIVATE 1",
               "dlgmgr inner WM_ACTIVATE WA_ACTIVE box",
               "dlgmgr box.ok WM_KILLFOCUS inner.ok",
               "dlgmgr inner.ok WM_SETFOCUS box.ok",
               "dlgmgr box WM_DESTROY",
               "dlgmgr box.ok WM_DESTROY",
               "dlgmgr box.text WM_DESTROY",
               "dlgmgr box.ok WM_NCDESTROY",
               "dlgmgr box.text WM_NCDESTROY",
               "dlgmgr box WM_NCDESTROY",
               "dlgmgr outer WM_ENABLE 1",
               "dlgmgr inner WM_NCACTIVATE 0",
               "dlgmgr inner WM_ACTIVATE WA_INACTIVE outer",
               "dlgmgr outer WM_NCACTIVATE 1",
               "dlgmgr outer WM_ACTIVATE WA_ACTIVE inner",
               "dlgmgr inner.ok WM_KILLFOCUS outer.ok",
               "dlgmgr outer.ok WM_SETFOCUS inner.ok",
               "dlgmgr inner WM_DESTROY",
               "dlgmgr inner.icon WM_DESTROY",
               "dlgmgr inner.text WM_DESTROY",
               "dlgmgr inner.ok WM_DESTROY",
               "dlgmgr inner.icon WM_NCDESTROY",
               "dlgmgr inner.text WM_NCDESTROY",
               "dlgmgr inner.ok WM_NCDESTROY",
               "dlgmgr inner WM_NCDESTROY"},
              Differs::AsWindows31,
              {"dlgmgr box WM_COMMAND 1 box.ok 0",
               "dlgmgr inner WM_ENABLE 1",
               "dlgmgr box.ok WM_KILLFOCUS box",
               "dlgmgr box WM_SETFOCUS box.ok",
               "dlgmgr box WM_NCACTIVATE 0",
               "dlgmgr box WM_ACTIVATE WA_INACTIVE inner",
               "dlgmgr inner WM_NCACTIVATE 1",
               "dlgmgr inner WM_ACTIVATE WA_ACTIVE box",
               "dlgmgr box WM_KILLFOCUS inner.ok",
               "dlgmgr inner.ok WM_SETFOCUS box",
               "dlgmgr box WM_DESTROY",
               "dlgmgr box.ok WM_DESTROY",
               "dlgmgr box.text WM_DESTROY",
               "dlgmgr box.ok WM_NCDESTROY",
               "dlgmgr box.text WM_NCDESTROY",
               "dlgmgr box WM_NCDESTROY",
               "dlgmgr outer WM_ENABLE 1",
               "dlgmgr inner.ok WM_KILLFOCUS inner",
               "dlgmgr inner WM_SETFOCUS inner.ok",
               "dlgmgr inner WM_NCACTIVATE 0",
               "dlgmgr inner WM_ACTIVATE WA_INACTIVE outer",
               "dlgmgr outer WM_NCACTIVATE 1",
               "dlgmgr outer WM_ACTIVATE WA_ACTIVE inner",
               "dlgmgr inner WM_KILLFOCUS outer.ok",
               "dlgmgr outer.ok WM_SETFOCUS inner",
               "dlgmgr inner WM_DESTROY",
               "dlgmgr inner.icon WM_DESTROY",
               "dlgmgr inner.text WM_DESTROY",
               "dlgmgr inner.ok WM_DESTROY",
               "dlgmgr inner.icon WM_NCDESTROY",
               "dlgmgr inner.text WM_NCDESTROY",
               "dlgmgr inner.ok WM_NCDESTROY",
               "dlgmgr inner WM_NCDESTROY"},
              kEndDialog},
             // Escape is IDCANCEL, from no control: EndDialog closes outer, and top, a
             // plain window, takes the focus itself as it is activated.
             {"key Escape",
              {"dlgmgr outer WM_COMMAND 2 0 0", "dlgmgr top WM_ENABLE 1", "dlgmgr outer WM_NCACTIVATE 0",
               "dlgmgr outer WM_ACTIVATE WA_INACTIVE top", "dlgmgr top WM_NCACTIVATE 1",
               "dlgmgr top WM_ACTIVATE WA_ACTIVE outer", "defwinproc outer.ok WM_KILLFOCUS top",
               "defwinproc top WM_SETFOCUS outer.ok", "dlgmgr outer WM_DESTROY", "dlgmgr outer.icon WM_DESTROY",
               "dlgmgr outer.text WM_DESTROY", "dlgmgr outer.ok WM_DESTROY", "dlgmgr outer.icon WM_NCDESTROY",
               "dlgmgr outer.text WM_NCDESTROY", "dlgmgr outer.ok WM_NCDESTROY", "dlgmgr outer WM_NCDESTROY"},
              Differs::AsWindows31,
              {"dlgmgr outer WM_COMMAND 2 0 0", "dlgmgr top WM_ENABLE 1", "dlgmgr outer.ok WM_KILLFOCUS outer",
               "dlgmgr outer WM_SETFOCUS outer.ok", "dlgmgr outer WM_NCACTIVATE 0",
               "dlgmgr outer WM_ACTIVATE WA_INACTIVE top", "dlgmgr top WM_NCACTIVATE 1",
               "dlgmgr top WM_ACTIVATE WA_ACTIVE outer", "defwinproc outer WM_KILLFOCUS top",
               "defwinproc top WM_SETFOCUS outer", "dlgmgr outer WM_DESTROY", "dlgmgr outer.icon WM_DESTROY",
               "dlgmgr outer.text WM_DESTROY", "dlgmgr outer.ok WM_DESTROY", "dlgmgr outer.icon WM_NCDESTROY",
               "dlgmgr outer.text WM_NCDESTROY", "dlgmgr outer.ok WM_NCDESTROY", "dlgmgr outer WM_NCDESTROY"},
              kEndDialog},
         }},
        {"DM_GETDEFID and DM_SETDEFID in the change-password dialog",
         Scene::DefaultIds,
         {DM_GETDEFID, DM_SETDEFID, BM_SETSTYLE, WM_COMMAND, EM_SETSEL},
         {
             // DM_GETDEFID answers the default id and DC_HASDEFID.
             {"send DM_GETDEFID", {"sent dialog DM_GETDEFID", "answer 1 21323"}},
             // Help becomes the default: the border moves from OK to it.
             {"send DM_SETDEFID 109",
              {"sent dialog DM_SETDEFID 109", "dlgmgr ok BM_SETSTYLE 0", "dlgmgr help BM_SETSTYLE 1", "answer 1 0"}},
             {"send DM_GETDEFID", {"sent dialog DM_GETDEFID", "answer 109 21323"}},
             // The New field: the id is kept, no style changes.
             {"send DM_SETDEFID 105", {"sent dialog DM_SETDEFID 105", "answer 1 0"}},
             {"send DM_GETDEFID", {"sent dialog DM_GETDEFID", "answer 105 21323"}},
             // Help again: it has the border already.
             {"send DM_SETDEFID 109", {"sent dialog DM_SETDEFID 109", "answer 1 0"}},
             // The Old field takes the focus, all its text selected.
             {"open", {"dlgmgr old EM_SETSEL 0 end", "sent dialog WM_COMMAND 104 old 256"}},
             // Enter in the Old field presses the default, Help.
             {"key Return", {"dlgmgr dialog DM_GETDEFID", "dlgmgr dialog WM_COMMAND 109 help 0"}},
             // Going, the dialog takes the focus from the Old field, which tells it so.
             {"key Escape", {"dlgmgr dialog WM_COMMAND 2 cancel 0", "sent dialog WM_COMMAND 104 old 512"}},
         }},
        // In tab order: the Old, New and Retype fields (each after its label,
        // which starts a group), OK (the default), Help and Cancel, the last
        // three in the Retype label's group.
        {"the dialog keyboard in the change-password dialog",
         Scene::Keyboard,
         focusAndCommands,
         {
             // The first tab stop is focused as the dialog opens, its text selected first.
             {"open", {"dlgmgr old EM_SETSEL 0 end", "dlgmgr old WM_SETFOCUS 0", "sent dialog WM_COMMAND 104 old 256"}},
             // Alt+N: the New label's mnemonic focuses the label, then the tab stop after it.
             {"key Alt+N",
              {"dlgmgr old WM_KILLFOCUS new.label", "sent dialog WM_COMMAND 104 old 512",
               "dlgmgr new.label WM_SETFOCUS old", "dlgmgr new EM_SETSEL 0 end", "dlgmgr new.label WM_KILLFOCUS new",
               "dlgmgr new WM_SETFOCUS new.label", "sent dialog WM_COMMAND 105 new 256"}},
             {"key Shift+Tab",
              {"dlgmgr old EM_SETSEL 0 end", "dlgmgr new WM_KILLFOCUS old", "sent dialog WM_COMMAND 105 new 512",
               "dlgmgr old WM_SETFOCUS new", "sent dialog WM_COMMAND 104 old 256"}},
             // Tab: Old, New, Retype, OK.
             {"key Tab",
              {"dlgmgr new EM_SETSEL 0 end", "dlgmgr old WM_KILLFOCUS new", "sent dialog WM_COMMAND 104 old 512",
               "dlgmgr new WM_SETFOCUS old", "sent dialog WM_COMMAND 105 new 256"}},
             {"key Tab",
              {"dlgmgr retype EM_SETSEL 0 end", "dlgmgr new WM_KILLFOCUS retype", "sent dialog WM_COMMAND 105 new 512",
               "dlgmgr retype WM_SETFOCUS new", "sent dialog WM_COMMAND 106 retype 256"}},
             {"key Tab",
              {"dlgmgr retype WM_KILLFOCUS ok", "sent dialog WM_COMMAND 106 retype 512",
               "dlgmgr ok WM_SETFOCUS retype"}},
             // The arrows within the last group: OK, Help, Cancel and back; Up from OK is Retype.
             {"key Right",
              {"dlgmgr ok WM_KILLFOCUS help", "dlgmgr help WM_SETFOCUS ok", "dlgmgr ok BM_SETSTYLE 0",
               "dlgmgr help BM_SETSTYLE 1"}},
             {"key Down",
              {"dlgmgr help WM_KILLFOCUS cancel", "dlgmgr cancel WM_SETFOCUS help", "dlgmgr help BM_SETSTYLE 0",
               "dlgmgr cancel BM_SETSTYLE 1"}},
             {"key Left",
              {"dlgmgr cancel WM_KILLFOCUS help", "dlgmgr help WM_SETFOCUS cancel", "dlgmgr cancel BM_SETSTYLE 0",
               "dlgmgr help BM_SETSTYLE 1"}},
             {"key Up",
              {"dlgmgr help WM_KILLFOCUS ok", "dlgmgr ok WM_SETFOCUS help", "dlgmgr help BM_SETSTYLE 0",
               "dlgmgr ok BM_SETSTYLE 1"}},
             {"key Up",
              {"dlgmgr retype EM_SETSEL 0 end", "dlgmgr ok WM_KILLFOCUS retype", "dlgmgr retype WM_SETFOCUS ok",
               "sent dialog WM_COMMAND 106 retype 256"}},
             // Shift+Tab back to Old, and round the end to Cancel.
             {"key Shift+Tab",
              {"dlgmgr new EM_SETSEL 0 end", "dlgmgr retype WM_KILLFOCUS new", "sent dialog WM_COMMAND 106 retype 512",
               "dlgmgr new WM_SETFOCUS retype", "sent dialog WM_COMMAND 105 new 256"}},
             {"key Shift+Tab",
              {"dlgmgr old EM_SETSEL 0 end", "dlgmgr new WM_KILLFOCUS old", "sent dialog WM_COMMAND 105 new 512",
               "dlgmgr old WM_SETFOCUS new", "sent dialog WM_COMMAND 104 old 256"}},
             {"key Shift+Tab",
              {"dlgmgr old WM_KILLFOCUS cancel", "sent dialog WM_COMMAND 104 old 512", "dlgmgr cancel WM_SETFOCUS old",
               "dlgmgr ok BM_SETSTYLE 0", "dlgmgr cancel BM_SETSTYLE 1"}},
             // Down from Cancel goes round the group to its start, the Retype label:
             // the arrows stop on any visible, enabled control of the group.
             {"key Down",
              {"dlgmgr cancel WM_KILLFOCUS retype.label", "dlgmgr retype.label WM_SETFOCUS cancel",
               "dlgmgr cancel BM_SETSTYLE 0", "dlgmgr ok BM_SETSTYLE 1"}},
             // Alt+N from the Retype label: the New label, then its field; Alt+H clicks Help.
             {"key Alt+N",
              {"dlgmgr retype.label WM_KILLFOCUS new.label", "dlgmgr new.label WM_SETFOCUS retype.label",
               "dlgmgr new EM_SETSEL 0 end", "dlgmgr new.label WM_KILLFOCUS new", "dlgmgr new WM_SETFOCUS new.label",
               "sent dialog WM_COMMAND 105 new 256"}},
             {"key Alt+H",
              {"dlgmgr help WM_LBUTTONDOWN 0,0", "sent new WM_KILLFOCUS help", "sent dialog WM_COMMAND 105 new 512",
               "sent help WM_SETFOCUS new", "dlgmgr help WM_LBUTTONUP 0,0", "sent dialog WM_COMMAND 109 help 0"},
              Differs::AsWindows31,
              {"dlgmgr help BM_CLICK", "sent help WM_LBUTTONDOWN 0,0", "sent new WM_KILLFOCUS help",
               "sent dialog WM_COMMAND 105 new 512", "sent help WM_SETFOCUS new", "sent help WM_LBUTTONUP 0,0",
               "sent dialog WM_COMMAND 109 help 0"},
              kClick},
             // A click on the Old field: the field focuses itself, no EM_SETSEL.
             {"item 104",
              {"posted old WM_LBUTTONDOWN centre", "sent help WM_KILLFOCUS old", "sent old WM_SETFOCUS help",
               "sent dialog WM_COMMAND 104 old 256", "posted old WM_LBUTTONUP centre"}},
             // Enter in an edit field: the default button, by DM_GETDEFID.
             {"key Return", {"dlgmgr dialog DM_GETDEFID", "dlgmgr dialog WM_COMMAND 1 ok 0"}},
             // To Help: Enter presses it. Up to OK: Enter presses OK as the focused push
             // button, without asking DM_GETDEFID.
             {"key Shift+Tab",
              {"dlgmgr old WM_KILLFOCUS cancel", "sent dialog WM_COMMAND 104 old 512", "dlgmgr cancel WM_SETFOCUS old",
               "dlgmgr ok BM_SETSTYLE 0", "dlgmgr cancel BM_SETSTYLE 1"}},
             {"key Left",
              {"dlgmgr cancel WM_KILLFOCUS help", "dlgmgr help WM_SETFOCUS cancel", "dlgmgr cancel BM_SETSTYLE 0",
               "dlgmgr help BM_SETSTYLE 1"}},
             {"key Return", {"dlgmgr dialog WM_COMMAND 109 help 0"}},
             {"key Up",
              {"dlgmgr help WM_KILLFOCUS ok", "dlgmgr ok WM_SETFOCUS help", "dlgmgr help BM_SETSTYLE 0",
               "dlgmgr ok BM_SETSTYLE 1"}},
             {"key Return", {"dlgmgr dialog WM_COMMAND 1 ok 0"}},
             // Escape is Cancel.
             {"key Escape",
              {"dlgmgr dialog WM_COMMAND 2 cancel 0", "dlgmgr ok WM_KILLFOCUS 0"},
              Differs::AsWindows31,
              {"dlgmgr dialog WM_COMMAND 2 cancel 0", "dlgmgr ok WM_KILLFOCUS dialog", "dlgmgr dialog WM_SETFOCUS ok",
               "dlgmgr dialog WM_KILLFOCUS 0"},
              kEndDialog},
         }},
        {"quick clicks on a window with CS_DBLCLKS", Scene::Clicks, clicks, doubleClicks, CS_DBLCLKS, 100},
        // A late run compares a press against the one before it, not against the run's start.
        {"quick clicks late in a run", Scene::Clicks, clicks, doubleClicks, CS_DBLCLKS, 45000},
        {"quick clicks on a window without CS_DBLCLKS", Scene::Clicks, clicks, plainClicks, 0, 100},
    };
}

}  // namespace dialog_sequences
