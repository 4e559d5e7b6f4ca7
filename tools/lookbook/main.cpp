// Lookbook: paints Pockmark's dialogs with the platform's Windows 3.1 look
// into a PPM picture, to check the look by eye.
//
//   pockmark-lookbook [out.ppm]
#include "gdi/font.h"
#include "gdi/look.h"
#include "gdi/system_icons.h"
#include "win31.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace gdi::look;
using gdi::Rect;
using gdi::Region;
using gdi::Surface;

// Picks the painter in PaintControl, and with it which of a Control's fields are read.
enum class Kind { Text, CentredText, Button, DefaultButton, CheckBox, GroupBox, BlackRect, Edit, ScrollBar, Icon };

// One control of a dialog template, in dialog units, with how it is shown.
struct Control {
    Kind kind;
    const char* text;
    int x, y, width, height;
    bool enabled = true;
    bool checked = false;  // check box ticked; button pressed
    bool focused = false;
    // Read for Kind::Icon alone, where the icon it names is dereferenced without a check, so an
    // Icon entry has to set it.
    LPCSTR icon = nullptr;
};

// A window to paint: the position is in pixels, but the size is in dialog units and covers the
// client area without frame and caption.
struct Dialog {
    const char* title;
    int left, top;      // where the window goes, in pixels
    int width, height;  // client size, dialog units
    // Goes to the frame's painter only; the controls look the same in an active and an inactive
    // window.
    bool active;
    std::vector<Control> controls;
};

// Turns dialog units into pixels: a unit is a quarter of the dialog font's average character width
// across and an eighth of its height down. Position and size are rounded down separately, so equal
// sizes stay equal wherever a control stands. With an average width of 6, x = 19 gives 28 and
// width 57 gives 85, so the right edge is 113, though unit 76 itself would fall on 114.
Rect Pixels(const Rect& client, int x, int y, int width, int height)
{
    const gdi::Font& font = gdi::DialogFont();
    const int bx = font.averageCharWidth();
    const int by = font.height();
    const int left = client.left + x * bx / 4;
    const int top = client.top + y * by / 8;
    return Rect{left, top, left + width * bx / 4, top + height * by / 8};
}

void PaintControl(Surface& screen, const Region& clip, const Rect& client, const Control& c)
{
    const gdi::Font& font = gdi::DialogFont();
    const Rect r = Pixels(client, c.x, c.y, c.width, c.height);
    // There is no default case: a new Kind needs its own case here, or its controls are silently
    // left unpainted.
    switch (c.kind) {
    case Kind::Text:  // left-aligned static text, wrapped
        PaintStaticText(screen, clip, r, c.text, gdi::TextFormat{}, c.enabled, font);
        break;
    case Kind::CentredText:
        PaintStaticText(screen, clip, r, c.text, gdi::TextFormat{gdi::TextAlign::Center, true, true}, c.enabled, font);
        break;
    case Kind::Button:
    case Kind::DefaultButton:
        // Both button kinds share this call and differ only in the first flag; for a button,
        // checked means held down.
        PaintPushButton(screen, clip, r, c.text, ButtonState{c.kind == Kind::DefaultButton, c.checked, c.focused, c.enabled},
                        font);
        break;
    case Kind::CheckBox:
        PaintCheckBox(screen, clip, r, c.text, CheckBoxState{c.checked, false, c.focused, c.enabled}, font);
        break;
    case Kind::GroupBox:
        PaintGroupBox(screen, clip, r, c.text, c.enabled, font);
        break;
    case Kind::BlackRect:
        PaintBlackRect(screen, clip, r);
        break;
    case Kind::Edit: {  // a password field holding its text, the caret at the end
        EditState state;
        state.text = c.text;
        state.passwordChar = '*';
        // The caret stands behind the last character, so a focused "old" has it at 3; a field
        // without the focus passes -1 instead of a position.
        state.caret = c.focused ? static_cast<int>(state.text.size()) : -1;
        PaintEdit(screen, clip, r, state, font);
        break;
    }
    case Kind::ScrollBar:  // the holes-per-cycle bar at 5 of 1 to 10
        PaintScrollBar(screen, clip, r, 5, 1, 10, ScrollPart::None, c.enabled);
        break;
    case Kind::Icon:
        // Only the top left corner counts here, which is why most icon entries can give 0 for
        // width and height.
        PaintIcon(screen, clip, r.left, r.top, *gdi::SystemIcon(c.icon));
        break;
    }
}

// Works from the inside out: the client size comes from the template, is moved to its place, and
// the window's rectangle is then derived from it.
void PaintDialog(Surface& screen, const Dialog& dialog)
{
    const Region clip(screen.bounds());
    const Rect size = Pixels(Rect{}, 0, 0, dialog.width, dialog.height);
    // The offsets have to agree with what DialogWindowRect adds around the client, or the window's
    // corner misses the dialog's left and top.
    const Rect client = size.translated(dialog.left + kDialogFrame, dialog.top + kDialogFrame + kCaptionHeight - kBorder);
    const Rect window = DialogWindowRect(client, true);
    PaintDialogFrame(screen, clip, window, dialog.title, dialog.active, true, true, gdi::CaptionFont());
    // The background has to be filled before the controls are painted, or it would wipe them out.
    screen.fill(client, kWindow);
    // List order is paint order, so a control covers what earlier ones drew on the same pixels;
    // "Set Password..." and "On" come after the group box around them.
    for (const Control& control : dialog.controls)
        PaintControl(screen, clip, client, control);
}

std::vector<Dialog> Dialogs()
{
    // The values after a control's size are enabled, checked, focused and icon, in that order, and
    // those left out keep their defaults. "Set Password..." ends in false and is shown disabled,
    // "&Help" in true, true and is shown pressed, and an icon has to spell out all three flags to
    // reach its name.
    return {
        {"Configure Pockmarks",
         10,
         10,
         121,
         146,
         false,
         {
             {Kind::ScrollBar, "", 19, 25, 57, 10},
             {Kind::CheckBox, "Enable Sound", 30, 104, 58, 10, true, true, true},
             {Kind::CentredText, "5", 82, 26, 22, 8},
             {Kind::BlackRect, "", 12, 41, 101, 3},
             {Kind::BlackRect, "", 111, 17, 2, 27},
             {Kind::Button, "OK", 9, 125, 40, 14},
             {Kind::Button, "Cancel", 70, 125, 40, 14},
             {Kind::GroupBox, "Number of Bullets", 10, 9, 101, 32},
             {Kind::GroupBox, "Password Options", 9, 58, 101, 32},
             {Kind::BlackRect, "", 11, 90, 101, 3},
             {Kind::BlackRect, "", 110, 66, 3, 27},
             {Kind::Button, "Set Password...", 43, 70, 59, 14, false},
             {Kind::CheckBox, "On", 15, 73, 25, 10},
         }},
        {"Change Password",
         220,
         10,
         174,
         79,
         true,
         {
             {Kind::Text, "&Old Password:", 4, 3, 80, 14},
             {Kind::Edit, "old", 84, 3, 86, 12, true, false, true},
             {Kind::Text, "&New Password:", 4, 21, 80, 14},
             {Kind::Edit, "", 84, 21, 86, 12},
             {Kind::Text, "&Retype New Password:", 4, 39, 80, 14},
             {Kind::Edit, "", 84, 39, 86, 12},
             {Kind::DefaultButton, "OK", 4, 59, 40, 14},
             {Kind::Button, "&Help", 64, 59, 40, 14, true, true},
             {Kind::Button, "Cancel", 124, 59, 40, 14},
         }},
        {"",
         220,
         190,
         170,
         96,
         false,
         {
             {Kind::Text,
              "The screen saver you are using is password protected.  You must type in the screen saver password "
              "to turn off the screen saver.",
              31, 3, 140, 40},
             {Kind::Text, "Password:", 31, 45, 40, 14},
             {Kind::Edit, "secret", 71, 45, 80, 14, true, false, true},
             {Kind::DefaultButton, "OK", 31, 66, 40, 14},
             {Kind::Button, "Cancel", 111, 66, 40, 14},
             {Kind::Icon, "", 3, 3, 32, 32, true, false, false, IDI_EXCLAMATION},
         }},
        {"",
         10,
         330,
         174,
         79,
         true,
         {
             {Kind::Icon, "", 3, 3, 0, 0, true, false, false, IDI_HAND},
             {Kind::Text, "Incorrect password;\n\nCheck your screen saver password and try again.", 40, 3, 130, 40},
             {Kind::DefaultButton, "OK", 70, 50, 40, 14, true, false, true},
         }},
        {"Icons",
         420,
         330,
         140,
         30,
         true,
         {
             {Kind::Icon, "", 4, 3, 0, 0, true, false, false, IDI_APPLICATION},
             {Kind::Icon, "", 30, 3, 0, 0, true, false, false, IDI_HAND},
             {Kind::Icon, "", 56, 3, 0, 0, true, false, false, IDI_QUESTION},
             {Kind::Icon, "", 82, 3, 0, 0, true, false, false, IDI_EXCLAMATION},
             {Kind::Icon, "", 108, 3, 0, 0, true, false, false, IDI_ASTERISK},
         }},
    };
}

bool WritePpm(const Surface& surface, const std::string& path)
{
    // Binary mode matters: where text mode translates line ends, a colour byte of 10 would gain an
    // extra byte and shift all the pixels after it.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << surface.width() << ' ' << surface.height() << "\n255\n";
    for (gdi::Pixel p : surface.pixels()) {
        // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each cast keeps the low
        // byte, so 0x008080 is written as 00 80 80.
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "lookbook.ppm";
    // One surface holds all the dialogs, so their pixel positions in Dialogs have to be chosen to
    // fit 640 x 480 side by side.
    Surface screen(640, 480, gdi::MakePixel(0, 128, 128));
    for (const Dialog& dialog : Dialogs())
        PaintDialog(screen, dialog);
    if (!WritePpm(screen, path)) {
        std::fprintf(stderr, "pockmark-lookbook: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
