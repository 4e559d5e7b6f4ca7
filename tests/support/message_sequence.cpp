/*
 * Turns logged window messages into lines of text. The naming calls tie handles to names and
 * window classes; take() filters the log by the kept set, formats each message with line() and
 * empties the log. cut() stores what take() gives as one row, and CutAtInput has a message hook
 * call it through g_cutting, since a hook function carries no object of its own.
 */
#include "message_sequence.h"

#include "user/window.h"

#include <sstream>
#include <utility>

namespace {

// Null for a message not listed, which line() then writes as a hex number.
const char* MessageName(UINT message)
{
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_GETDLGCODE: return "WM_GETDLGCODE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    default: return nullptr;
    }
}

// The control messages share their numbers; the window's class tells them apart.
const char* ControlMessageName(const std::string& className, UINT message)
{
    // The class name Windows gives its dialog boxes.
    if (className == "#32770") {
        switch (message) {
        case DM_GETDEFID: return "DM_GETDEFID";
        case DM_SETDEFID: return "DM_SETDEFID";
        default: return nullptr;
        }
    }
    if (className == "edit")
        return message == EM_SETSEL ? "EM_SETSEL" : nullptr;
    if (className == "button") {
        switch (message) {
        case BM_SETSTATE: return "BM_SETSTATE";
        case BM_SETSTYLE: return "BM_SETSTYLE";
        default: return nullptr;
        }
    }
    return nullptr;
}

const char* ActivationName(WPARAM state)
{
    switch (LOWORD(state)) {
    case WA_INACTIVE: return "WA_INACTIVE";
    case WA_ACTIVE: return "WA_ACTIVE";
    case WA_CLICKACTIVE: return "WA_CLICKACTIVE";
    default: return "WA_?";
    }
}

// Not owned, and null while no CutAtInput lives. There is one pointer, so only one CutAtInput may
// live at a time: a second would take over the cuts, and its end would clear them for both.
Sequence* g_cutting = nullptr;

// The second press of a double click comes as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so both
// count.
bool BeginsAnInput(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return msg.wParam != VK_SHIFT && msg.wParam != VK_CONTROL && msg.wParam != VK_MENU;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return true;
    default: return false;
    }
}

LRESULT CutFilter(int, WPARAM, LPMSG message)
{
    // The hook runs before the message is dispatched, so the cut closes the previous input's row
    // and what this input causes lands in the next.
    if (g_cutting && message && BeginsAnInput(*message))
        g_cutting->cut();
    return 0;  // the message goes on as usual
}

}  // namespace

Sequence::CutAtInput::CutAtInput(Sequence& sequence)
{
    g_cutting = &sequence;
    SetWindowsHook(WH_MSGFILTER, CutFilter);
}

Sequence::CutAtInput::~CutAtInput()
{
    UnhookWindowsHook(WH_MSGFILTER, CutFilter);
    g_cutting = nullptr;
}

// A row is added even when nothing was kept, so rows stay in step with inputs. What follows the
// last input needs one more cut.
void Sequence::cut() { rows_.push_back(take()); }

void Sequence::name(HWND window, std::string name)
{
    names_[window] = std::move(name);
    // A window that Find does not know gets a name but no class, and its control messages then
    // come out as numbers.
    if (const user::Window* w = user::Find(window))
        classes_[window] = w->className;
}

void Sequence::nameDialog(HWND dialog, const std::string& name, const std::map<int, std::string>& controls)
{
    this->name(dialog, name);
    // An id without a control gives a null handle, which windowName() still writes as 0.
    for (const auto& [id, controlName] : controls)
        this->name(GetDlgItem(dialog, id), controlName);
}

std::vector<std::string> Sequence::take()
{
    std::vector<std::string> lines;
    // Names are looked up now, not when the message was logged, so a window may be named any time
    // before take().
    for (const user::LoggedMessage& message : log_.messages())
        if (kept_.count(message.message))
            lines.push_back(line(message));
    // This drops the messages that were not kept as well.
    log_.clear();
    return lines;
}

std::string Sequence::windowName(HWND window) const
{
    if (!window)
        return "0";
    auto it = names_.find(window);
    return it != names_.end() ? it->second : "?";
}

// The parameters that matter for each message, in its own terms.
std::string Sequence::line(const user::LoggedMessage& m) const
{
    std::ostringstream out;
    auto cls = classes_.find(m.window);
    // Numbers from WM_USER up mean something only together with a class; without one, MessageName
    // finds nothing and the number is written instead.
    const char* name = m.message >= WM_USER && cls != classes_.end() ? ControlMessageName(cls->second, m.message)
                                                                      : MessageName(m.message);
    out << windowName(m.window) << ' ';
    if (name)
        out << name;
    else
        out << "0x" << std::hex << m.message << std::dec;
    switch (m.message) {
    case WM_ACTIVATE: out << ' ' << ActivationName(m.wParam) << ' ' << windowName(LOWORD(m.lParam)); break;
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_SHOWWINDOW:
    case WM_ENABLE: out << ' ' << m.wParam; break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_INITDIALOG: out << ' ' << windowName(m.wParam); break;
    // In the 16-bit packing wParam is the control's id, and lParam holds its handle in the low
    // half and the notification code in the high half.
    case WM_COMMAND: out << ' ' << m.wParam << ' ' << windowName(LOWORD(m.lParam)) << ' ' << HIWORD(m.lParam); break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: out << " 0x" << std::hex << m.wParam << std::dec; break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // Signed, because a point left of or above the window's client area is negative: 0xFFFF
        // reads as -1.
        out << ' ' << static_cast<std::int16_t>(LOWORD(m.lParam)) << ',' << static_cast<std::int16_t>(HIWORD(m.lParam));
        break;
    default:
        // The control messages' parameters: the id for DM_SETDEFID, the style
        // or state for a button, the selection for an edit field.
        if (name && m.message >= WM_USER && m.message != DM_GETDEFID)
            out << ' ' << m.wParam;
        // A name for a message from WM_USER up can only have come through cls, so cls points at an
        // entry here. For an edit field, an lParam of 0x00050002 adds "2 5".
        if (name && m.message >= WM_USER && cls->second == "edit")
            out << ' ' << LOWORD(m.lParam) << ' ' << HIWORD(m.lParam);
        break;
    }
    return out.str();
}
