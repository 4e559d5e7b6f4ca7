/*
 * Runs a message box as a modal dialog built in code instead of from a template. The text is
 * measured first, and that layout sizes both the hidden box and the controls put into it. The
 * owner is disabled while the modal loop runs; the box's procedure ends the loop with the id of a
 * button, which becomes the result.
 */
#include "../gdi/font.h"
#include "../gdi/look.h"
#include "../gdi/screen.h"
#include "../gdi/text_layout.h"
#include "../kernel/relay.h"
#include "dialog.h"
#include "window.h"

#include <algorithm>

namespace user {

namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 10;
constexpr int kMaxTextWidth = 320;
constexpr WORD kIconId = 20;
constexpr WORD kTextId = 0xFFFF;

LPCSTR IconName(UINT type)
{
    // Without icon bits the name is null, and the box gets neither an icon nor space for one.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// OK and Cancel end the box with their ids; Escape in a box without Cancel is OK.
BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(box, GetDlgItem(box, wParam) ? wParam : IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The sizes of a box, in client pixels.
struct BoxLayout {
    int textWidth = 0;
    int textHeight = 0;
    int iconSpace = 0;      // the icon and its margin, left of the text
    int contentHeight = 0;  // the taller of text and icon
    int buttonsWidth = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// The box grows to its text, up to a width, and to its buttons.
BoxLayout LayOutBox(const std::string& body, bool withIcon, int buttons)
{
    const gdi::Font& font = gdi::DialogFont();
    gdi::TextFormat format;
    // An ampersand is measured as an ordinary character, matching the SS_NOPREFIX control that
    // shows the text.
    format.prefix = false;
    gdi::TextLayout text = gdi::LayOutText(font, body, kMaxTextWidth, format);
    BoxLayout layout;
    for (const gdi::TextLine& line : text.lines)
        layout.textWidth = std::max(layout.textWidth, line.x + line.width);
    // An empty text still takes the height of one line.
    layout.textHeight = std::max(text.height(), font.height());
    layout.iconSpace = withIcon ? gdi::look::kIconSize + kMargin : 0;
    // Gaps lie only between buttons: two need 2 * 60 + 10 = 130 pixels.
    layout.buttonsWidth = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    layout.contentHeight = std::max(layout.textHeight, withIcon ? gdi::look::kIconSize : 0);
    // The wider row decides. A 100 pixel text without an icon needs 12 + 100 + 12 = 124, but two
    // buttons need 130 + 24 = 154, so the client area is 154 wide.
    layout.clientWidth =
        std::max(kMargin + layout.iconSpace + layout.textWidth + kMargin, layout.buttonsWidth + 2 * kMargin);
    // Three margins separate the rows and edges: content 40 high gives 12 + 40 + 12 + 22 + 12 =
    // 98.
    layout.clientHeight = kMargin + layout.contentHeight + kMargin + kButtonHeight + kMargin;
    return layout;
}

// The box itself, centred on the screen, with the message box's own procedure.
HWND CreateBox(HWND owner, LPCSTR caption, const BoxLayout& layout)
{
    // The probe only answers how thick the frame and caption are for these styles. They must stay
    // the same as the styles given to CreateWindowEx below, or the client area will not match the
    // layout.
    Window probe;
    probe.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    probe.exStyle = WS_EX_DLGMODALFRAME;
    int width = layout.clientWidth + 2 * probe.frameWidth();
    int height = layout.clientHeight + 2 * probe.frameWidth() + probe.captionHeight();
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // WS_VISIBLE is left out, so the box stays hidden while its controls are added.
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, "#32770", caption ? caption : "",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, (screenWidth - width) / 2, (screenHeight - height) / 2,
                              width, height, owner, 0, 0, nullptr);
    if (!box)
        return 0;
    // The procedure is attached only once the window exists, so messages sent during its creation
    // do not reach MessageBoxProc.
    auto data = std::make_unique<DialogData>();
    data->proc = MessageBoxProc;
    data->appProc = false;
    Get(box).data = std::move(data);
    return box;
}

// The buttons, then the icon and the text, in the order Windows' own box
// makes them; returns the OK button.
HWND AddControls(HWND box, const BoxLayout& layout, const std::string& body, HICON icon, bool withCancel)
{
    int buttonTop = kMargin + layout.contentHeight + kMargin;
    // The row of buttons is centred: 130 pixels in a client width of 154 start at 12.
    int buttonLeft = (layout.clientWidth - layout.buttonsWidth) / 2;
    HWND ok = CreateWindowEx(0, "button", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, buttonLeft,
                             buttonTop, kButtonWidth, kButtonHeight, box, IDOK, 0, nullptr);
    if (withCancel)
        CreateWindowEx(0, "button", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       buttonLeft + kButtonWidth + kButtonGap, buttonTop, kButtonWidth, kButtonHeight, box, IDCANCEL,
                       0, nullptr);
    // The icon and the text are each centred in the content height, so the shorter one sits midway
    // beside the taller.
    if (icon) {
        HWND iconControl = CreateWindowEx(0, "static", "", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin,
                                          kMargin + (layout.contentHeight - gdi::look::kIconSize) / 2,
                                          gdi::look::kIconSize, gdi::look::kIconSize, box, kIconId, 0, nullptr);
        SendMessage(iconControl, STM_SETICON, icon, 0);
    }
    CreateWindowEx(0, "static", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin + layout.iconSpace,
                   kMargin + (layout.contentHeight - layout.textHeight) / 2, layout.textWidth + 1, layout.textHeight,
                   box, kTextId, 0, nullptr);
    return ok;
}

}  // namespace

}  // namespace user

using namespace user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    kernel::relay::Call call("MessageBox");
    call.hex(owner).text(text).text(caption).num(type);
    std::string body = text ? text : "";
    LPCSTR iconName = IconName(type);
    HICON icon = iconName ? LoadIcon(0, iconName) : 0;
    bool withCancel = (type & MB_TYPEMASK) == MB_OKCANCEL;
    // Space is reserved by the loaded handle, not the name, so an icon that fails to load leaves
    // no gap. AddControls makes the same test.
    BoxLayout layout = LayOutBox(body, icon != 0, withCancel ? 2 : 1);
    HWND box = CreateBox(owner, caption, layout);
    // This return comes before the owner is disabled, so there is nothing to undo.
    if (!box)
        return call.ret(0);
    HWND ok = AddControls(box, layout, body, icon, withCancel);

    // An owner that was already disabled is left so afterwards, since whoever disabled it may
    // still rely on that.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    // Focused while still hidden, the box is active before it shows, as a dialog is.
    SetFocus(ok);
    ShowWindow(box, SW_SHOWNORMAL);
    int result = RunModalLoop(box, MSGF_MESSAGEBOX);
    // The owner must be enabled before the box is destroyed: the activation passes to the owner
    // only if it is visible and enabled, and would otherwise go to another window.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(box);
    return call.ret(result);
}
