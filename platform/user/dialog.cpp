#include "dialog.h"

#include "../gdi/font.h"
#include "../gdi/text_layout.h"
#include "../kernel/dialog_template.h"
#include "../kernel/relay.h"
#include "../kernel/strings.h"
#include "controls.h"
#include "focus.h"
#include "queue.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace user {

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr WORD kToTheEnd = 0xFFFF;  // EM_SETSEL's end of the text

int MulDivRounded(int value, int multiplier, int divisor)
{
    long long product = static_cast<long long>(value) * multiplier;
    return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

// The control's answer to WM_GETDLGCODE: which keys it wants for itself, and
// what kind of control it is for the dialog manager.
LRESULT DialogCode(HWND control)
{
    Window* window = Find(control);
    return window ? CallProc(*window, WM_GETDLGCODE, 0, 0) : 0;
}

// A control Tab and a label's mnemonic can move to: visible, enabled, and not
// one that says it is static (labels, pictures and group boxes).
bool Reachable(const Window& control)
{
    return control.visible() && control.enabled() && !(DialogCode(control.handle) & DLGC_STATIC);
}

bool TakesFocus(const Window& control) { return (control.style & WS_TABSTOP) && Reachable(control); }

BOOL CallDialogProc(const DialogData& data, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!data.proc)
        return FALSE;
    if (!data.appProc)
        return data.proc(dialog, message, wParam, lParam);
    kernel::relay::AppCallback callback;
    return data.proc(dialog, message, wParam, lParam);
}

void SendCommand(HWND dialog, WORD id, HWND control, WORD code)
{
    if (Window* window = Find(dialog))
        CallProc(*window, WM_COMMAND, id, MAKELONG(control, code));
}

// Enter without a push button focused: the default button, when the dialog
// has a default id and that button is not disabled; IDOK when it has none.
void PressDefaultButton(HWND dialog)
{
    DWORD defaultId = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(defaultId) != DC_HASDEFID) {
        SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK), BN_CLICKED);
        return;
    }
    HWND control = GetDlgItem(dialog, LOWORD(defaultId));
    if (control && !Get(control).enabled())
        return;
    SendCommand(dialog, LOWORD(defaultId), control, BN_CLICKED);
}

// A control's mnemonic letter, upper-cased; 0 when it has none. Only buttons
// and static controls (labels and group boxes) have one, by their answer.
char Mnemonic(const Window& control, LRESULT code)
{
    if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
        return 0;
    char letter = gdi::MnemonicOf(control.text);
    return kernel::UpperLetter(letter);
}

constexpr LRESULT kPushButton = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

// The push button that has the default border now, if any.
HWND BorderedButton(HWND dialog)
{
    // A copy: each control answers from its own procedure.
    const std::vector<HWND> children = Get(dialog).children;
    for (HWND child : children)
        if (DialogCode(child) & DLGC_DEFPUSHBUTTON)
            return child;
    return 0;
}

// The default border follows the dialog manager's focus onto a push button,
// and goes back to the default button when the focus moves on to anything else.
void MoveDefaultBorder(HWND dialog, HWND focused)
{
    DialogData* data = DialogOf(dialog);
    if (!data)
        return;
    HWND wanted = (DialogCode(focused) & kPushButton) ? focused : GetDlgItem(dialog, data->defaultId);
    if (wanted && !(DialogCode(wanted) & kPushButton))
        wanted = 0;
    HWND bordered = BorderedButton(dialog);
    if (bordered == wanted)
        return;
    if (bordered)
        SendMessage(bordered, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (Find(wanted))
        SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The dialog manager's own focus moves select the whole text of a control
// that answers DLGC_HASSETSEL, before it takes the focus.
void FocusControl(HWND control)
{
    if (Find(control) && (DialogCode(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, kToTheEnd));
    if (!Find(control))
        return;
    SetFocus(control);
    if (Window* window = Find(control))
        if (HWND dialog = DialogOwning(window->parent))
            MoveDefaultBorder(dialog, control);
}

// A mnemonic on a button clicks it: the button hears the mouse go down and up
// on it, as BM_CLICK makes it in later Windows, so that any control answering
// DLGC_BUTTON is clicked its own way.
void ClickByMnemonic(HWND button)
{
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    if (Find(button))
        SendMessage(button, WM_LBUTTONUP, 0, 0);
}

bool UseMnemonic(HWND dialog, char typed)
{
    char letter = kernel::UpperLetter(typed);
    const std::vector<HWND>& children = Get(dialog).children;
    for (HWND child : children) {
        Window& control = Get(child);
        if (!control.visible() || !control.enabled() || !letter)
            continue;
        LRESULT code = DialogCode(control.handle);
        if (Mnemonic(control, code) != letter)
            continue;
        if (code & DLGC_STATIC) {
            // A label or group box takes the focus itself, then hands it on
            // to the next tab stop, as Tab from it would.
            HWND label = control.handle;
            FocusControl(label);
            if (HWND next = Find(dialog) ? NextTabStop(dialog, label, false) : 0)
                FocusControl(next);
            return true;
        }
        ClickByMnemonic(control.handle);
        return true;
    }
    return false;
}

// The neighbours of a control within its group, for the arrow keys.
HWND NextInGroup(HWND dialog, HWND from, bool backward)
{
    const std::vector<HWND>& children = Get(dialog).children;
    auto at = std::find(children.begin(), children.end(), from);
    if (at == children.end())
        return 0;
    // The group runs from a control with WS_GROUP to the one before the next.
    std::size_t index = static_cast<std::size_t>(at - children.begin());
    std::size_t start = index;
    while (start > 0 && !(Get(children[start]).style & WS_GROUP))
        --start;
    std::size_t end = index + 1;
    while (end < children.size() && !(Get(children[end]).style & WS_GROUP))
        ++end;
    // Any visible, enabled control of the group is a stop, a label or a group
    // box too: only Tab passes over the controls that say they are static.
    std::size_t count = end - start;
    for (std::size_t step = 1; step < count; ++step) {
        std::size_t offset = backward ? count - step : step;
        Window& candidate = Get(children[start + (index - start + offset) % count]);
        if (candidate.visible() && candidate.enabled())
            return candidate.handle;
    }
    return 0;
}

HWND FirstTabStop(HWND dialog)
{
    for (HWND child : Get(dialog).children)
        if (TakesFocus(Get(child)))
            return child;
    return 0;
}

HWND CreateFromTemplate(HINSTANCE instance, const kernel::DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc)
{
    const gdi::Font& font = gdi::DialogFont();
    int baseX = font.averageCharWidth();
    int baseY = font.height();
    int width = DialogUnitsToPixelsX(dialogTemplate.cx, baseX);
    int height = DialogUnitsToPixelsY(dialogTemplate.cy, baseY);

    DWORD style = (dialogTemplate.style & ~WS_VISIBLE) | WS_POPUP;
    DWORD exStyle = (dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // Probe the frame the styles give, to make the client area the template's size.
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    int frame = probe.frameWidth();
    int caption = probe.captionHeight();

    // The template places the dialog relative to its owner's client area.
    int x = DialogUnitsToPixelsX(dialogTemplate.x, baseX);
    int y = DialogUnitsToPixelsY(dialogTemplate.y, baseY);
    if (Window* ownerWindow = Find(owner); ownerWindow && !(dialogTemplate.style & DS_ABSALIGN)) {
        gdi::Rect client = ownerWindow->clientRect();
        x += client.left;
        y += client.top;
    }
    HWND dialog = CreateWindowEx(exStyle, kDialogClass, dialogTemplate.caption.c_str(), style, x, y, width + 2 * frame,
                                 height + 2 * frame + caption, owner, 0, instance, nullptr);
    if (!dialog)
        return 0;
    auto data = std::make_unique<DialogData>();
    data->proc = proc;
    data->baseX = baseX;
    data->baseY = baseY;
    DialogData& dialogData = *data;
    Get(dialog).data = std::move(data);

    for (const kernel::DialogItem& item : dialogTemplate.items) {
        HWND control = CreateWindowEx(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                      DialogUnitsToPixelsX(item.x, baseX), DialogUnitsToPixelsY(item.y, baseY),
                                      DialogUnitsToPixelsX(item.cx, baseX), DialogUnitsToPixelsY(item.cy, baseY),
                                      dialog, item.id, instance, nullptr);
        // A control that says it is the default push button gives the dialog its default id.
        if (control && (DialogCode(control) & DLGC_DEFPUSHBUTTON))
            dialogData.defaultId = item.id;
    }

    HWND first = FirstTabStop(dialog);
    BOOL setFocus = CallDialogProc(dialogData, dialog, WM_INITDIALOG, first, 0);
    if (!Find(dialog))
        return 0;
    if (dialogTemplate.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOWNORMAL);
    // Showing runs the dialog's procedure, which may have destroyed the dialog.
    if (setFocus && Find(dialog) && (first = FirstTabStop(dialog)))
        FocusControl(first);
    return dialog;
}

}  // namespace

int DialogUnitsToPixelsX(int units, int baseX) { return MulDivRounded(units, baseX, 4); }
int DialogUnitsToPixelsY(int units, int baseY) { return MulDivRounded(units, baseY, 8); }

DialogData* DialogOf(HWND window)
{
    Window* w = Find(window);
    return w ? dynamic_cast<DialogData*>(w->data.get()) : nullptr;
}

bool IsDialog(HWND window) { return DialogOf(window) != nullptr; }

HWND DialogOwning(HWND window)
{
    for (Window* w = Find(window); w; w = w->child() ? Find(w->parent) : nullptr)
        if (IsDialog(w->handle))
            return w->handle;
    return 0;
}

HWND ActiveDialog()
{
    if (IsDialog(ActiveWindow()))
        return ActiveWindow();
    for (HWND top : ZOrder())
        if (IsDialog(top) && Get(top).visible() && Get(top).enabled())
            return top;
    return 0;
}

HWND NextTabStop(HWND dialog, HWND from, bool backward)
{
    const std::vector<HWND>& children = Get(dialog).children;
    if (children.empty())
        return 0;
    auto at = std::find(children.begin(), children.end(), from);
    std::size_t count = children.size();
    std::size_t index = at == children.end() ? (backward ? 0 : count - 1) : static_cast<std::size_t>(at - children.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t next = backward ? (index + count - step) % count : (index + step) % count;
        if (TakesFocus(Get(children[next])))
            return children[next];
    }
    return 0;
}

namespace {

// What the focused control answers to WM_GETDLGCODE; nothing when the focus
// is outside the dialog's controls.
LRESULT FocusedCode(HWND dialog, HWND focus)
{
    return IsDescendant(dialog, focus) && focus != dialog ? DialogCode(focus) : 0;
}

// The dialog's own keys: true when the dialog manager used the key.
bool DialogKeyDown(HWND dialog, HWND focus, WPARAM key)
{
    LRESULT wants = FocusedCode(dialog, focus);
    switch (key) {
    case VK_TAB:
        // Tab and Shift+Tab walk the tab stops.
        if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        if (HWND next = NextTabStop(dialog, focus, ShiftDown()))
            FocusControl(next);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Arrows move within a group, unless the control uses them itself.
        if (wants & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
            return false;
        if (HWND next = NextInGroup(dialog, focus, key == VK_LEFT || key == VK_UP))
            FocusControl(next);
        return true;
    case VK_RETURN:
        // Enter presses the focused push button, else the default button.
        // A push button focused from the keyboard has the default border; one
        // that focused itself (clicked) has not, and counts as well.
        if (wants & DLGC_WANTALLKEYS)
            return false;
        if (wants & kPushButton)
            SendCommand(dialog, Get(focus).id, focus, BN_CLICKED);
        else
            PressDefaultButton(dialog);
        return true;
    case VK_ESCAPE:
        // Escape is Cancel.
        SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL), BN_CLICKED);
        return true;
    default:
        return false;
    }
}

}  // namespace

bool DialogKeyboard(HWND dialog, MSG& msg)
{
    if (!Find(dialog) || !IsDescendant(dialog, msg.hwnd))
        return false;
    HWND focus = FocusWindow();
    switch (msg.message) {
    case WM_KEYDOWN:
        // Tab, the arrows, Enter and Escape, unless the focused control wants them.
        return DialogKeyDown(dialog, focus, msg.wParam);
    case WM_SYSCHAR:
        // Alt with a letter goes to the control whose label underlines it.
        return UseMnemonic(dialog, static_cast<char>(msg.wParam));
    case WM_CHAR:
        // A plain letter works as a mnemonic where the focused control takes no characters.
        if (FocusedCode(dialog, focus) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS) || msg.wParam < 0x21)
            return false;
        return UseMnemonic(dialog, static_cast<char>(msg.wParam));
    default:
        return false;
    }
}

int RunModalLoop(HWND dialog, int filterCode)
{
    DialogData* data = DialogOf(dialog);
    while (data && !data->ended) {
        MSG msg;
        NextMessage(msg, true, true);
        if (msg.message == WM_QUIT) {
            // The quit is for the program's own loop: pass it on.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!CallMessageFilter(msg, filterCode) && !DialogKeyboard(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        data = DialogOf(dialog);
    }
    return data ? data->result : 0;
}

namespace {

void OnActivate(HWND dialog, DialogData& data, WORD state)
{
    if (state == WA_INACTIVE) {
        if (FocusWindow() != dialog && IsDescendant(dialog, FocusWindow()))
            data.savedFocus = FocusWindow();
        return;
    }
    if (data.ended)
        return;
    if (HWND saved = std::exchange(data.savedFocus, 0); Find(saved) && IsDescendant(dialog, saved))
        MoveFocus(saved);
    else if (!IsDescendant(dialog, FocusWindow()))
        if (HWND first = FirstTabStop(dialog))
            MoveFocus(first);
}

// TRUE when the id names a push button, or nothing.
LRESULT OnSetDefId(HWND dialog, DialogData& data, WPARAM id)
{
    HWND old = GetDlgItem(dialog, data.defaultId);
    HWND now = GetDlgItem(dialog, id);
    data.defaultId = id;
    LRESULT nowCode = now ? DialogCode(now) : 0;
    // Windows answers TRUE whatever the id names.
    if (now && !(nowCode & (DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON)))
        return TRUE;
    if (old && old != now && (DialogCode(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (now && (nowCode & DLGC_UNDEFPUSHBUTTON))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

}  // namespace

// The dialog class: the dialog's own procedure first, then the default handling.
// Long only as a dispatch table is: one case per message, each a line or a call to its handler.
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* data = DialogOf(dialog);
    if (data && CallDialogProc(*data, dialog, message, wParam, lParam))
        return 0;  // handled by the dialog's procedure: the default handling does not run
    data = DialogOf(dialog);
    switch (message) {
    case WM_CLOSE:
        // Closing a dialog is Cancel.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_ACTIVATE:
        // The focus leaves with the activation and comes back to the same control.
        // As in Windows, a deactivated dialog keeps the control that holds the
        // focus then; activated again, it gives the focus back to it once and
        // forgets it. A dialog whose EndDialog has been called takes nothing back.
        if (!data)
            break;
        OnActivate(dialog, *data, LOWORD(wParam));
        return 0;
    case WM_SETFOCUS:
        if (HWND first = FirstTabStop(dialog))
            MoveFocus(first);
        return 0;
    case DM_SETDEFID:
        // The id is kept whatever it names. A push button that says it is the
        // default looks like a plain one again, and one that says it is not
        // gets the thick border; other controls keep their style.
        if (!data)
            break;
        return OnSetDefId(dialog, *data, wParam);
    case DM_GETDEFID:
        return data ? MAKELONG(data->defaultId, DC_HASDEFID) : 0;
    default:
        break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

void RegisterDialogClass()
{
    WindowClass dialogClass;
    dialogClass.name = kDialogClass;
    dialogClass.style = CS_SAVEBITS;
    dialogClass.proc = DialogWindowProc;
    dialogClass.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    dialogClass.cursor = LoadCursor(0, IDC_ARROW);
    RegisterSystemClass(dialogClass);
}

}  // namespace user

using namespace user;

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc)
{
    kernel::relay::Call call("DialogBox");
    call.hex(instance).name(templateName).hex(owner).proc(reinterpret_cast<const void*>(dialogProc));
    HRSRC found = FindResource(instance, templateName, RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : 0;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    std::optional<kernel::DialogTemplate> dialogTemplate;
    if (bytes)
        dialogTemplate = kernel::ParseDialogTemplate(
            std::span<const BYTE>(static_cast<const BYTE*>(bytes), SizeofResource(instance, found)));
    if (loaded) {
        GlobalUnlock(loaded);
        FreeResource(loaded);
    }
    if (!dialogTemplate)
        return call.ret(-1);

    // The owner takes no input while its dialog runs.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    HWND dialog = CreateFromTemplate(instance, *dialogTemplate, owner, dialogProc);
    if (!dialog) {
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return call.ret(-1);
    }
    if (DialogData* data = DialogOf(dialog); data && !data->ended && !Get(dialog).visible())
        ShowWindow(dialog, SW_SHOWNORMAL);
    int result = RunModalLoop(dialog, MSGF_DIALOGBOX);
    // The owner is enabled again before the dialog goes, so that it becomes active.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    return call.ret(result);
}

void EndDialog(HWND dialog, int result)
{
    kernel::relay::Call call("EndDialog");
    call.hex(dialog).num(result);
    if (DialogData* data = DialogOf(dialog)) {
        data->ended = true;
        data->result = result;
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    kernel::relay::Call call("GetDlgItem");
    call.hex(dialog).num(id);
    Window* window = Find(dialog);
    if (!window)
        return call.retHex(0);
    for (HWND child : window->children)
        if (Get(child).id == static_cast<WORD>(id))
            return call.retHex(child);
    return call.retHex(0);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    kernel::relay::Call call("GetDlgItemText");
    HWND control = GetDlgItem(dialog, id);
    int copied = GetWindowText(control, buffer, size);
    call.hex(dialog).num(id).text(buffer).num(size);
    return call.ret(copied);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    kernel::relay::Call call("SetDlgItemText");
    HWND control = GetDlgItem(dialog, id);
    Window* window = Find(control);
    call.hex(dialog).num(id);
    if (window && window->className == "edit" && (window->style & ES_PASSWORD))
        call.secret();
    else
        call.text(text);
    SetWindowText(control, text);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    kernel::relay::Call call("SetDlgItemInt");
    call.hex(dialog).num(id).num(value).num(isSigned);
    char text[8];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<std::int16_t>(value));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    kernel::relay::Call call("GetDlgItemInt");
    call.hex(dialog).num(id).num(isSigned);
    Window* window = Find(GetDlgItem(dialog, id));
    const char* text = window ? window->text.c_str() : "";
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    bool ok = window && end != text && *end == 0 && (isSigned ? value >= -32768 && value <= 32767 : value >= 0 && value <= 65535);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return call.ret<UINT>(ok ? static_cast<UINT>(value) : 0);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    kernel::relay::Call call("CheckDlgButton");
    call.hex(dialog).num(id).num(check);
    if (HWND control = GetDlgItem(dialog, id))
        SendMessage(control, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    kernel::relay::Call call("IsDlgButtonChecked");
    call.hex(dialog).num(id);
    HWND control = GetDlgItem(dialog, id);
    return call.ret<UINT>(control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    kernel::relay::Call call("SendDlgItemMessage");
    call.hex(dialog).num(id).num(message).num(wParam).num(lParam);
    HWND control = GetDlgItem(dialog, id);
    return call.ret(control ? SendMessage(control, message, wParam, lParam) : 0);
}
