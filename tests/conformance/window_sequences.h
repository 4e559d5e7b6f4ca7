// The messages a top-level window and a child hear as they are created,
// shown, focused, activated, hidden and destroyed: tables of Windows facts
// in the manner of Wine's conformance tests (dlls/user32/tests/msg.c). Each
// message heard is one line, marked as msg.c marks it: "sent" to the window
// procedure, "posted" (taken from the queue and dispatched), "defwinproc"
// (sent from inside the window's own call of DefWindowProc) or "dlgmgr" (sent
// by the dialog manager itself).
//
// Plain C++ over the Windows API alone: the native tests run the rows on the
// platform (win31.h), and a Win32 program runs the very same rows on Wine's
// user32 (<windows.h>), an independent implementation of the NT family.
// Include one of the two headers first.
//
// A row's `heard` is what the platform gives. Where Windows (the NT family,
// as Wine gives it) gives something else, Windows 3.1 is known to differ
// from the NT family there: `windows` holds what the NT family gives and
// `why` says why. The Win32 run reports such a row as an expected
// difference, and any other disagreement as unexplained.
//
// Kept: creation, showing, activation, focus and destruction. Left out:
// painting, the pointer's WM_SETCURSOR and WM_MOUSEMOVE, WM_GETDLGCODE,
// sizing and moving (WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOS*,
// WM_SIZE, WM_MOVE), which are about other things.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace window_sequences {

enum class Differs {
    No,
    AsWindows31,  // Windows 3.1 gives `heard`, the NT family `windows`
};

struct Row {
    const char* action;
    void (*run)();
    std::vector<std::string> heard;
    Differs differs = Differs::No;
    std::vector<std::string> windows = {};  // what the NT family gives instead
    const char* why = nullptr;
};

struct Table {
    const char* name;
    std::vector<Row> rows;
};

// A window handle carried in a message parameter: the whole of it on Win32,
// its low word in the 16-bit messages.
template <class Parameter>
HWND WindowIn(Parameter value)
{
#ifdef _WIN32
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
#else
    return static_cast<HWND>(LOWORD(value));
#endif
}

// What the windows heard, one line each, while a row ran.
class Recorder {
public:
    // What a window is, for the control messages, whose numbers the classes share.
    enum class Kind { Window, Dialog, Edit, Button };

    void name(HWND window, const std::string& name, Kind kind = Kind::Window)
    {
        names_[window] = name;
        kinds_[window] = kind;
    }
    // The name of the window about to be made, given to it as it hears WM_NCCREATE.
    void naming(const std::string& name) { pending_ = name; }
    bool named(HWND window) const { return names_.count(window) != 0; }
    bool isDialog(HWND window) const { return kindOf(window) == Kind::Dialog; }
    void forgetNames()
    {
        names_.clear();
        kinds_.clear();
    }
    // Only these messages are kept; by default those of showing, activation and focus.
    void keep(std::set<UINT> kept) { kept_ = std::move(kept); }
    // A line of the row's own, such as what a message answered.
    void note(const std::string& line) { lines_.push_back(line); }

    std::vector<std::string> take()
    {
        std::vector<std::string> lines;
        lines.swap(lines_);
        return lines;
    }

    // Called by the window procedure for each message, before it handles it.
    void heard(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* kind)
    {
        if (message == WM_NCCREATE && !pending_.empty()) {
            name(window, pending_);
            pending_.clear();
        }
        if (!kept_.count(message))
            return;
        const char* text = Name(kindOf(window), message);
        if (!text)
            return;
        std::ostringstream out;
        out << kind << ' ' << windowName(window) << ' ' << text;
        parameters(out, window, message, wParam, lParam);
        lines_.push_back(out.str());
    }

    // The messages of showing, activation and focus.
    static std::set<UINT> Shown()
    {
        return {WM_NCCREATE, WM_CREATE,    WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY,    WM_NCDESTROY,   WM_ENABLE,     WM_MOUSEACTIVATE};
    }

private:
    Kind kindOf(HWND window) const
    {
        auto it = kinds_.find(window);
        return it != kinds_.end() ? it->second : Kind::Window;
    }
    static const char* Name(Kind kind, UINT message)
    {
        if (kind != Kind::Window)
            if (const char* control = ControlName(kind, message))
                return control;
        switch (message) {
        case WM_NCCREATE: return "WM_NCCREATE";
        case WM_CREATE: return "WM_CREATE";
        case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
        case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
        case WM_NCACTIVATE: return "WM_NCACTIVATE";
        case WM_ACTIVATE: return "WM_ACTIVATE";
        case WM_SETFOCUS: return "WM_SETFOCUS";
        case WM_KILLFOCUS: return "WM_KILLFOCUS";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_NCDESTROY: return "WM_NCDESTROY";
        case WM_ENABLE: return "WM_ENABLE";
        case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
        case WM_INITDIALOG: return "WM_INITDIALOG";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
        case WM_LBUTTONUP: return "WM_LBUTTONUP";
        case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
        default: return nullptr;
        }
    }
    // The control messages by the kind of window that hears them.
    static const char* ControlName(Kind kind, UINT message)
    {
        switch (kind) {
        case Kind::Dialog:
            if (message == DM_GETDEFID)
                return "DM_GETDEFID";
            return message == DM_SETDEFID ? "DM_SETDEFID" : nullptr;
        case Kind::Edit: return message == EM_SETSEL ? "EM_SETSEL" : nullptr;
        case Kind::Button:
#ifdef BM_CLICK
            if (message == BM_CLICK)
                return "BM_CLICK";
#endif
            return message == BM_SETSTYLE ? "BM_SETSTYLE" : nullptr;
        default: return nullptr;
        }
    }
    static const char* Activation(unsigned state)
    {
        switch (state) {
        case WA_INACTIVE: return "WA_INACTIVE";
        case WA_ACTIVE: return "WA_ACTIVE";
        case WA_CLICKACTIVE: return "WA_CLICKACTIVE";
        default: return "WA_?";
        }
    }
    // The parameters that matter, the same whether the messages are 16-bit or 32-bit.
    void parameters(std::ostringstream& out, HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
    {
        switch (message) {
        case WM_ACTIVATE:
            out << ' ' << Activation(LOWORD(wParam)) << ' ' << windowName(WindowIn(lParam));
            return;
        case WM_NCACTIVATE:
        case WM_SHOWWINDOW:
        case WM_ENABLE:
        case WM_ACTIVATEAPP: out << ' ' << (wParam ? 1 : 0); return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_INITDIALOG: out << ' ' << windowName(WindowIn(wParam)); return;
        case WM_COMMAND:
            // The id, the control and its notification.
#ifdef _WIN32
            out << ' ' << LOWORD(wParam) << ' ' << windowName(WindowIn(lParam)) << ' ' << HIWORD(wParam);
#else
            out << ' ' << wParam << ' ' << windowName(WindowIn(lParam)) << ' ' << HIWORD(lParam);
#endif
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK: out << ' ' << Point(window, lParam); return;
        default: break;
        }
        const Kind kind = kindOf(window);
        if (kind == Kind::Edit && message == EM_SETSEL) {
            // From where to where: -1, 0xFFFF or the largest number is the end of the text.
#ifdef _WIN32
            const long from = static_cast<long>(wParam), to = static_cast<long>(lParam);
#else
            const long from = LOWORD(lParam), to = HIWORD(lParam);
#endif
            out << ' ' << from << ' ';
            if (to < 0 || to >= 0x7FFF)
                out << "end";
            else
                out << to;
        } else if ((kind == Kind::Dialog && message == DM_SETDEFID) ||
                   (kind == Kind::Button && message == BM_SETSTYLE)) {
            out << ' ' << wParam;
        }
    }
    // A point in the window's client area; "centre" for its middle, where a
    // click on a control falls whatever size the dialog's font gives it.
    static std::string Point(HWND window, LPARAM lParam)
    {
        const int x = static_cast<std::int16_t>(LOWORD(lParam)), y = static_cast<std::int16_t>(HIWORD(lParam));
        RECT client{};
        GetClientRect(window, &client);
        if (client.right > 2 && std::abs(x - client.right / 2) <= 1 && std::abs(y - client.bottom / 2) <= 1)
            return "centre";
        return std::to_string(x) + ',' + std::to_string(y);
    }
    std::string windowName(HWND window) const
    {
        if (!window)
            return "0";
        auto it = names_.find(window);
        return it != names_.end() ? it->second : "?";
    }

    std::map<HWND, std::string> names_;
    std::map<HWND, Kind> kinds_;
    std::set<UINT> kept_ = Shown();
    std::string pending_;
    std::vector<std::string> lines_;
};

inline Recorder& Heard()
{
    static Recorder recorder;
    return recorder;
}

// How the code now running was reached, innermost last: "sent" inside a
// window procedure, "defwinproc" inside DefWindowProc called by one,
// "dlgmgr" inside the dialog manager (DialogBox, MessageBox, the dialog
// class's own procedure and the keyboard handling of their modal loops).
// And the message a loop took from the queue, until its window hears it.
struct Delivery {
    std::vector<const char*> within;
    bool dispatching = false;
    std::size_t dispatchDepth = 0;
    MSG dispatched{};
};

inline Delivery& Now()
{
    static Delivery delivery;
    return delivery;
}

// While it lives, the code it guards runs as `kind`.
class Within {
public:
    explicit Within(const char* kind) { Now().within.push_back(kind); }
    ~Within() { Now().within.pop_back(); }
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;
};

// A loop took this message from the queue and hands it on.
inline void Taken(const MSG& msg)
{
    Now().dispatching = true;
    Now().dispatchDepth = Now().within.size();
    Now().dispatched = msg;
}

// How a message that a window hears now came to it.
inline const char* KindNow(HWND window, UINT message)
{
    Delivery& now = Now();
    if (now.dispatching && now.within.size() == now.dispatchDepth && now.dispatched.hwnd == window &&
        now.dispatched.message == message) {
        now.dispatching = false;
        return "posted";
    }
    return now.within.empty() ? "sent" : now.within.back();
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Heard().heard(window, message, wParam, lParam, KindNow(window, message));
    Within inside("defwinproc");
    return DefWindowProc(window, message, wParam, lParam);
}

// Every message that is waiting, dispatched, without waiting for more.
inline void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        Taken(msg);
        DispatchMessage(&msg);
        Now().dispatching = false;
    }
}

constexpr const char* kClass = "SequencePlain";

inline void RegisterTheClass()
{
    WNDCLASS plain{};
    plain.lpfnWndProc = RecordingProc;
    plain.lpszClassName = kClass;
    RegisterClass(&plain);
}

// The windows the rows act on.
struct Windows {
    HWND top = 0;
    HWND other = 0;
    HWND child = 0;
    HWND second = 0;  // another child of top
};

inline Windows& The()
{
    static Windows windows;
    return windows;
}

// A child's id, passed where a top-level window's menu would be.
inline HMENU ChildId(int id)
{
#ifdef _WIN32
    return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
#else
    return static_cast<HMENU>(id);
#endif
}

inline HWND Make(const char* name, DWORD style, HWND parent, int x)
{
    Heard().naming(name);
    return CreateWindow(kClass, "", style, x, 10, 100, 80, parent, parent ? ChildId(7) : 0, 0, nullptr);
}

inline std::vector<Table> Tables()
{
    return {
        {"a top-level window and its child",
         {
             {"create top, hidden",
              [] { The().top = Make("top", WS_POPUP, 0, 10); },
              {"sent top WM_NCCREATE", "sent top WM_CREATE"}},
             {"show top: it is activated and DefWindowProc focuses it",
              [] { ShowWindow(The().top, SW_SHOW); },
              {"sent top WM_SHOWWINDOW 1", "sent top WM_ACTIVATEAPP 1", "sent top WM_NCACTIVATE 1",
               "sent top WM_ACTIVATE WA_ACTIVE 0", "defwinproc top WM_SETFOCUS 0"}},
             {"create child, visible",
              [] { The().child = Make("child", WS_CHILD | WS_VISIBLE, The().top, 5); },
              {"sent child WM_NCCREATE", "sent child WM_CREATE", "sent child WM_SHOWWINDOW 1"}},
             {"hide child", [] { ShowWindow(The().child, SW_HIDE); }, {"sent child WM_SHOWWINDOW 0"}},
             {"hide child again: nothing changes", [] { ShowWindow(The().child, SW_HIDE); }, {}},
             {"show child", [] { ShowWindow(The().child, SW_SHOW); }, {"sent child WM_SHOWWINDOW 1"}},
             {"focus child",
              [] { SetFocus(The().child); },
              {"sent top WM_KILLFOCUS child", "sent child WM_SETFOCUS top"}},
             {"hide top, the only window, with the focus in child",
              [] { ShowWindow(The().top, SW_HIDE); },
              {"sent top WM_SHOWWINDOW 0", "sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE 0",
               "sent top WM_ACTIVATEAPP 0", "sent child WM_KILLFOCUS 0"}},
             {"show top again",
              [] { ShowWindow(The().top, SW_SHOW); },
              {"sent top WM_SHOWWINDOW 1", "sent top WM_ACTIVATEAPP 1", "sent top WM_NCACTIVATE 1",
               "sent top WM_ACTIVATE WA_ACTIVE 0", "defwinproc top WM_SETFOCUS 0"}},
             {"destroy child",
              [] { DestroyWindow(The().child); },
              {"sent child WM_SHOWWINDOW 0", "sent child WM_DESTROY", "sent child WM_NCDESTROY"}},
             {"create child again",
              [] { The().child = Make("child", WS_CHILD | WS_VISIBLE, The().top, 5); },
              {"sent child WM_NCCREATE", "sent child WM_CREATE", "sent child WM_SHOWWINDOW 1"}},
             {"destroy top with its child",
              [] { DestroyWindow(The().top); },
              {"sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE 0", "sent top WM_ACTIVATEAPP 0",
               "sent top WM_KILLFOCUS 0", "sent top WM_DESTROY", "sent child WM_DESTROY", "sent child WM_NCDESTROY",
               "sent top WM_NCDESTROY"}},
         }},
        {"activation between two top-level windows",
         {
             {"create top, visible",
              [] { The().top = Make("top", WS_POPUP | WS_VISIBLE, 0, 10); },
              {"sent top WM_NCCREATE", "sent top WM_CREATE", "sent top WM_SHOWWINDOW 1", "sent top WM_ACTIVATEAPP 1",
               "sent top WM_NCACTIVATE 1", "sent top WM_ACTIVATE WA_ACTIVE 0", "defwinproc top WM_SETFOCUS 0"}},
             {"create other, visible: the activation moves to it",
              [] { The().other = Make("other", WS_POPUP | WS_VISIBLE, 0, 200); },
              {"sent other WM_NCCREATE", "sent other WM_CREATE", "sent other WM_SHOWWINDOW 1",
               "sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE other", "sent other WM_NCACTIVATE 1",
               "sent other WM_ACTIVATE WA_ACTIVE top", "defwinproc top WM_KILLFOCUS other",
               "defwinproc other WM_SETFOCUS top"}},
             {"activate top",
              [] { SetActiveWindow(The().top); },
              {"sent other WM_NCACTIVATE 0", "sent other WM_ACTIVATE WA_INACTIVE top", "sent top WM_NCACTIVATE 1",
               "sent top WM_ACTIVATE WA_ACTIVE other", "defwinproc other WM_KILLFOCUS top",
               "defwinproc top WM_SETFOCUS other"}},
             {"activate top again: nothing changes", [] { SetActiveWindow(The().top); }, {}},
             {"hide top: the activation passes to other",
              [] { ShowWindow(The().top, SW_HIDE); },
              {"sent top WM_SHOWWINDOW 0", "sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE other",
               "sent other WM_NCACTIVATE 1", "sent other WM_ACTIVATE WA_ACTIVE top",
               "defwinproc top WM_KILLFOCUS other", "defwinproc other WM_SETFOCUS top"}},
             {"show top: it takes the activation back",
              [] { ShowWindow(The().top, SW_SHOW); },
              {"sent top WM_SHOWWINDOW 1", "sent other WM_NCACTIVATE 0", "sent other WM_ACTIVATE WA_INACTIVE top",
               "sent top WM_NCACTIVATE 1", "sent top WM_ACTIVATE WA_ACTIVE other", "defwinproc other WM_KILLFOCUS top",
               "defwinproc top WM_SETFOCUS other"}},
             {"destroy the active top: the activation passes to other",
              [] { DestroyWindow(The().top); },
              {"sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE other", "sent other WM_NCACTIVATE 1",
               "sent other WM_ACTIVATE WA_ACTIVE top", "defwinproc top WM_KILLFOCUS other",
               "defwinproc other WM_SETFOCUS top", "sent top WM_DESTROY", "sent top WM_NCDESTROY"}},
             {"destroy the last window",
              [] { DestroyWindow(The().other); },
              {"sent other WM_NCACTIVATE 0", "sent other WM_ACTIVATE WA_INACTIVE 0", "sent other WM_ACTIVATEAPP 0",
               "sent other WM_KILLFOCUS 0", "sent other WM_DESTROY", "sent other WM_NCDESTROY"}},
         }},
        {"the focus among the children of a window",
         {
             {"create top, visible, and two children",
              [] {
                  The().top = Make("top", WS_POPUP | WS_VISIBLE, 0, 10);
                  The().child = Make("child", WS_CHILD | WS_VISIBLE, The().top, 5);
                  The().second = Make("second", WS_CHILD | WS_VISIBLE, The().top, 50);
              },
              {"sent top WM_NCCREATE", "sent top WM_CREATE", "sent top WM_SHOWWINDOW 1", "sent top WM_ACTIVATEAPP 1",
               "sent top WM_NCACTIVATE 1", "sent top WM_ACTIVATE WA_ACTIVE 0", "defwinproc top WM_SETFOCUS 0",
               "sent child WM_NCCREATE", "sent child WM_CREATE", "sent child WM_SHOWWINDOW 1",
               "sent second WM_NCCREATE", "sent second WM_CREATE", "sent second WM_SHOWWINDOW 1"}},
             {"focus child", [] { SetFocus(The().child); },
              {"sent top WM_KILLFOCUS child", "sent child WM_SETFOCUS top"}},
             {"focus second", [] { SetFocus(The().second); },
              {"sent child WM_KILLFOCUS second", "sent second WM_SETFOCUS child"}},
             {"focus second again: nothing changes", [] { SetFocus(The().second); }, {}},
             {"disable second, which has the focus", [] { EnableWindow(The().second, FALSE); },
              {"sent second WM_KILLFOCUS 0", "sent second WM_ENABLE 0"}},
             {"enable second", [] { EnableWindow(The().second, TRUE); }, {"sent second WM_ENABLE 1"}},
             {"focus nothing, then child", [] {
                  SetFocus(0);
                  SetFocus(The().child);
              },
              {"sent child WM_SETFOCUS 0"}},
             {"hide child, which has the focus: the focus goes to top",
              [] { ShowWindow(The().child, SW_HIDE); },
              {"sent child WM_SHOWWINDOW 0", "sent child WM_KILLFOCUS top", "sent top WM_SETFOCUS child"}},
             {"focus second, then destroy it: the focus goes to top first",
              [] {
                  SetFocus(The().second);
                  DestroyWindow(The().second);
              },
              {"sent top WM_KILLFOCUS second", "sent second WM_SETFOCUS top", "sent second WM_SHOWWINDOW 0",
               "sent second WM_KILLFOCUS top", "sent top WM_SETFOCUS second", "sent second WM_DESTROY",
               "sent second WM_NCDESTROY"}},
             {"destroy top",
              [] { DestroyWindow(The().top); },
              {"sent top WM_NCACTIVATE 0", "sent top WM_ACTIVATE WA_INACTIVE 0", "sent top WM_ACTIVATEAPP 0",
               "sent top WM_KILLFOCUS 0", "sent top WM_DESTROY", "sent child WM_DESTROY", "sent child WM_NCDESTROY",
               "sent top WM_NCDESTROY"}},
         }},
    };
}

// Runs a table's rows in order, each followed by the messages it left
// waiting; gives what each row heard.
inline std::vector<std::vector<std::string>> Run(const Table& table)
{
    The() = Windows{};
    Heard().forgetNames();
    Heard().keep(Recorder::Shown());
    Heard().take();
    std::vector<std::vector<std::string>> heard;
    for (const Row& row : table.rows) {
        row.run();
        Pump();
        heard.push_back(Heard().take());
    }
    return heard;
}

}  // namespace window_sequences
