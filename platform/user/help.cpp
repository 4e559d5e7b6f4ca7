/*
 * Shows topics from a plain-text help file in a popup window, one at a time. WinHelp finds the
 * file, reads it up to a fixed size, parses it into a map of topics keyed by context number, and
 * has a window built for the chosen one. g_helpWindow holds the window on show: a new topic
 * destroys the old window first, and WM_DESTROY clears the handle whichever way the window was
 * closed.
 */
#include "help.h"

#include "../gdi/font.h"
#include "../gdi/text_layout.h"
#include "../kernel/relay.h"
#include "../kernel/windows_directory.h"
#include "controls.h"
#include "queue.h"
#include "window.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace user {

namespace {

constexpr char kHelpClass[] = "PockmarkHelp";
constexpr int kMargin = 10;
constexpr int kTextWidth = 340;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;
constexpr WORD kTitleId = 1;
constexpr WORD kTextId = 2;
// Bounds what WinHelp reads to 1 MiB; a longer file is cut there and its beginning is still
// parsed.
constexpr std::size_t kMaxHelpFile = 1 << 20;

HWND g_helpWindow = 0;

struct HelpWindowState : public WindowData {
    bool dragging = false;
    // The grab point is the pointer's offset from the window's outer top left corner, and has
    // meaning only while dragging is set.
    int grabX = 0;
    int grabY = 0;
};

std::string Trimmed(std::string_view text)
{
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(start, end - start + 1));
}

std::string ProgramDirectory()
{
    char path[4096];
    // readlink writes no terminator, so one byte is held back for the zero added below.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = 0;
    return std::filesystem::path(path).parent_path().string();
}

// The help window: a caption to drag it by, the topic's title and text, and Close.
// Long only as a dispatch table is: one case per message, each a line or a call to its handler.
LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    // Null until ShowTopic attaches the state, which happens after CreateWindowEx returns; the
    // mouse cases therefore test it.
    auto* state = dynamic_cast<HelpWindowState*>(window->data.get());
    switch (message) {
    case WM_COMMAND:
        // Close.
        if (wParam == IDCANCEL)
            DestroyWindow(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        // A press on the caption starts moving the window.
        int y = static_cast<std::int16_t>(HIWORD(lParam));
        if (state && y < 0) {
            state->dragging = true;
            state->grabX = window->clientRect().left + static_cast<std::int16_t>(LOWORD(lParam)) - window->rect.left;
            state->grabY = window->clientRect().top + y - window->rect.top;
            SetCaptureWindow(hwnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state && state->dragging) {
            // The coordinates are relative to a client area that moves with the window, so its
            // origin is fetched afresh for each move. With the window at 95, the client at 100 and
            // a press at x 20, grabX is 25; a pointer then at client x 50 puts the window at 100 +
            // 50 - 25 = 125.
            gdi::Rect client = window->clientRect();
            int x = client.left + static_cast<std::int16_t>(LOWORD(lParam)) - state->grabX;
            int y = client.top + static_cast<std::int16_t>(HIWORD(lParam)) - state->grabY;
            MoveWindow(hwnd, x, y, window->rect.width(), window->rect.height(), TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state && state->dragging) {
            state->dragging = false;
            // Another window may have taken the capture during the drag; it is given up only if it
            // is still held here.
            if (CaptureWindow() == hwnd)
                SetCaptureWindow(0);
        }
        return 0;
    case WM_DESTROY:
        if (g_helpWindow == hwnd)
            g_helpWindow = 0;
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterHelpClass()
{
    if (FindClass(kHelpClass))
        return;
    WindowClass helpClass;
    helpClass.name = kHelpClass;
    helpClass.proc = HelpWindowProc;
    helpClass.style = CS_SAVEBITS;
    helpClass.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    helpClass.cursor = LoadCursor(0, IDC_ARROW);
    RegisterSystemClass(helpClass);
}

bool ShowTopic(const std::string& fileName, const HelpTopic& topic)
{
    if (g_helpWindow)
        DestroyWindow(g_helpWindow);
    RegisterHelpClass();
    const gdi::Font& font = gdi::DialogFont();
    gdi::TextFormat format;
    // Ampersands are measured as plain characters, matching SS_NOPREFIX on the two static controls
    // below.
    format.prefix = false;
    // A topic without text still gets a control one line high.
    int textHeight = std::max(gdi::LayOutText(font, topic.text, kTextWidth, format).height(), font.height());
    int titleHeight = gdi::LayOutText(font, topic.title, kTextWidth, format).height();
    int clientWidth = kTextWidth + 2 * kMargin;
    // Four margins and the button take 62 pixels; a title of 13 and a text of 39 make the client
    // area 114 high.
    int clientHeight = kMargin + titleHeight + kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    // This window is never created; it only works out the frame and caption sizes from its styles.
    // They must stay the same as those given to CreateWindowEx, or the client area will not fit
    // the layout.
    Window probe;
    probe.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    probe.exStyle = WS_EX_DLGMODALFRAME;
    int width = clientWidth + 2 * probe.frameWidth();
    int height = clientHeight + 2 * probe.frameWidth() + probe.captionHeight();
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2 + 40);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2 + 30);
    std::string caption = "Help - " + std::filesystem::path(fileName).filename().string();
    HWND help = CreateWindowEx(WS_EX_DLGMODALFRAME, kHelpClass, caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               x, y, width, height, 0, 0, 0, nullptr);
    if (!help)
        return false;
    Get(help).data = std::make_unique<HelpWindowState>();
    CreateWindowEx(0, "static", topic.title.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin, kMargin,
                   kTextWidth, titleHeight, help, kTitleId, 0, nullptr);
    CreateWindowEx(0, "static", topic.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin,
                   2 * kMargin + titleHeight, kTextWidth, textHeight, help, kTextId, 0, nullptr);
    // The IDCANCEL id is what the window procedure's WM_COMMAND case looks for to close the
    // window.
    CreateWindowEx(0, "button", "Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                   clientWidth - kMargin - kButtonWidth, clientHeight - kMargin - kButtonHeight, kButtonWidth,
                   kButtonHeight, help, IDCANCEL, 0, nullptr);
    ShowWindow(help, SW_SHOWNORMAL);
    g_helpWindow = help;
    return true;
}

}  // namespace

// A topic starts with "TOPIC", a number and a title. Following lines are joined with spaces, a
// blank line ends a paragraph, and lines starting with a semicolon are skipped. "TOPIC 5 Speed",
// "Move it", "left.", a blank line and "Done." give topic 5 the text "Move it left.", an empty
// line, then "Done." A NUL byte, an unreadable number or a lack of topics rejects the whole file.
std::optional<std::map<unsigned long, HelpTopic>> ParseHelpFile(std::string_view text)
{
    std::map<unsigned long, HelpTopic> topics;
    HelpTopic* current = nullptr;
    std::string paragraph;
    auto endParagraph = [&] {
        if (current && !paragraph.empty())
            current->text += (current->text.empty() ? "" : "\n\n") + paragraph;
        // Cleared even when there is no current topic, so text before the first header is dropped.
        paragraph.clear();
    };
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        if (raw.find('\0') != std::string::npos)
            return std::nullopt;
        std::string line = Trimmed(raw);
        if (!line.empty() && line[0] == ';')
            continue;
        if (line.rfind("TOPIC ", 0) == 0) {
            // Must come before current changes, or the previous topic's last paragraph would land
            // in the new one.
            endParagraph();
            std::istringstream header(line.substr(6));
            unsigned long context = 0;
            if (!(header >> context))
                return std::nullopt;
            std::string title;
            std::getline(header, title);
            // Map elements stay put as others are added, so the pointer remains valid. A repeated
            // number replaces the earlier title and text.
            current = &topics[context];
            current->title = Trimmed(title);
            current->text.clear();
            continue;
        }
        if (line.empty())
            endParagraph();
        else
            paragraph += (paragraph.empty() ? "" : " ") + line;
    }
    endParagraph();
    if (topics.empty())
        return std::nullopt;
    return topics;
}

// A name with a slash is taken as a path and not searched for. Otherwise the first directory
// holding a regular file of that name wins; an empty result means none was found.
std::string FindHelpFile(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return std::filesystem::is_regular_file(name) ? name : std::string();
    std::string program = ProgramDirectory();
    for (const std::string& dir : {kernel::WindowsDirectory(), program, program + "/../share/pockmark"}) {
        // An empty directory would turn the candidate into a path relative to the working
        // directory.
        if (dir.empty())
            continue;
        std::error_code error;
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

}  // namespace user

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data)
{
    kernel::relay::Call call("WinHelp");
    call.hex(window).text(helpFile).num(command).num(static_cast<long>(data));
    switch (command) {
    case HELP_QUIT:
        // The program needs no more help: the help window goes.
        if (user::g_helpWindow)
            DestroyWindow(user::g_helpWindow);
        return call.ret<BOOL>(TRUE);
    case HELP_CONTEXT:
    case HELP_INDEX: {
        std::string path = user::FindHelpFile(helpFile ? helpFile : "");
        if (path.empty())
            return call.ret<BOOL>(FALSE);
        std::ifstream in(path, std::ios::binary);
        std::string text(user::kMaxHelpFile, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file that cannot be opened leaves no bytes here, and the parser then refuses the empty
        // text.
        text.resize(static_cast<std::size_t>(in.gcount()));
        auto topics = user::ParseHelpFile(text);
        if (!topics)
            return call.ret<BOOL>(FALSE);
        // The index is the topic with the lowest number, as the map is ordered; the parser never
        // returns an empty map, so begin() is a real topic.
        auto topic = command == HELP_CONTEXT ? topics->find(data) : topics->begin();
        if (topic == topics->end())
            return call.ret<BOOL>(FALSE);
        return call.ret<BOOL>(user::ShowTopic(path, topic->second) ? TRUE : FALSE);
    }
    default:
        return call.ret<BOOL>(FALSE);
    }
}
