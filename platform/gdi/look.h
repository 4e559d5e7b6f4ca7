// The Windows 3.1 look: the default colours, the sizes of frames and
// controls, and painters for the parts of dialogs and message boxes. Every
// painter draws only inside its rectangle and the clip region.
#pragma once

#include "font.h"
#include "region.h"
#include "surface.h"
#include "text_layout.h"

#include <span>
#include <string_view>
#include <vector>

namespace gdi::look {

// ---------------------------------------------------------------------------
// The default colour scheme

inline constexpr Pixel kWindow = MakePixel(255, 255, 255);
inline constexpr Pixel kWindowText = MakePixel(0, 0, 0);
inline constexpr Pixel kWindowFrame = MakePixel(0, 0, 0);
inline constexpr Pixel kButtonFace = MakePixel(192, 192, 192);
inline constexpr Pixel kButtonShadow = MakePixel(128, 128, 128);
inline constexpr Pixel kButtonHighlight = MakePixel(255, 255, 255);
inline constexpr Pixel kButtonText = MakePixel(0, 0, 0);
inline constexpr Pixel kGrayText = MakePixel(128, 128, 128);
inline constexpr Pixel kActiveCaption = MakePixel(0, 0, 128);
inline constexpr Pixel kCaptionText = MakePixel(255, 255, 255);
inline constexpr Pixel kInactiveCaption = MakePixel(255, 255, 255);
inline constexpr Pixel kInactiveCaptionText = MakePixel(0, 0, 0);
inline constexpr Pixel kScrollBar = MakePixel(192, 192, 192);
inline constexpr Pixel kHighlight = MakePixel(0, 0, 128);
inline constexpr Pixel kHighlightText = MakePixel(255, 255, 255);

// ---------------------------------------------------------------------------
// Sizes in pixels

inline constexpr int kBorder = 1;          // a thin border line
inline constexpr int kDialogFrame = 4;     // each side of a modal dialog frame
inline constexpr int kCaptionHeight = 20;  // the caption bar with the line below it
inline constexpr int kCheckBoxSize = 12;   // the square of a check box
inline constexpr int kCheckBoxGap = 4;     // between a check box and its label
inline constexpr int kIconSize = 32;

// ---------------------------------------------------------------------------
// Dialog frame and caption

// The parts of a window with a modal dialog frame, in the window's coordinates.
struct FrameParts {
    Rect caption;     // the caption bar, empty without a caption
    Rect systemMenu;  // the system-menu box at the caption's left, empty without one
    Rect client;
};

FrameParts DialogFrameParts(const Rect& window, bool caption, bool systemMenu);
// The window rectangle whose client area is client.
Rect DialogWindowRect(const Rect& client, bool caption);

// The frame (outline, band in the caption colour, inner line) and the caption
// bar with the title centred in it. Leaves the client area alone.
void PaintDialogFrame(Surface& surface, const Region& clip, const Rect& window, std::string_view title,
                      bool active, bool caption, bool systemMenu, const Font& captionFont);

// ---------------------------------------------------------------------------
// Buttons

struct ButtonState {
    bool isDefault = false;  // thick black border: the button Enter presses
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
};

// A rounded black border (doubled for the default button), a raised face,
// the label centred on it. The corners take the background colour.
void PaintPushButton(Surface& surface, const Region& clip, const Rect& rect, std::string_view label,
                     const ButtonState& state, const Font& font, Pixel background = kWindow);

struct CheckBoxState {
    bool checked = false;
    bool pressed = false;  // the mouse is down on it
    bool focused = false;
    bool enabled = true;
};

// The box at the left, vertically centred, with the label beside it.
void PaintCheckBox(Surface& surface, const Region& clip, const Rect& rect, std::string_view label,
                   const CheckBoxState& state, const Font& font, Pixel background = kWindow);
Rect CheckBoxSquare(const Rect& rect);

// A frame line with the label breaking its top edge. The inside is not painted.
void PaintGroupBox(Surface& surface, const Region& clip, const Rect& rect, std::string_view label, bool enabled,
                   const Font& font, Pixel background = kWindow);

// ---------------------------------------------------------------------------
// Static controls

// Text laid out as Windows lays out static text, on the background colour.
void PaintStaticText(Surface& surface, const Region& clip, const Rect& rect, std::string_view text,
                     const TextFormat& format, bool enabled, const Font& font, Pixel background = kWindow);

void PaintBlackRect(Surface& surface, const Region& clip, const Rect& rect);

// ---------------------------------------------------------------------------
// Edit field

struct EditState {
    std::string_view text;
    char passwordChar = 0;  // nonzero: every character is shown as this one
    int caret = -1;         // the caret before this character; negative for none
    int selectionStart = 0;  // the selected characters [start, end), shown highlighted
    int selectionEnd = 0;
    bool border = true;
    bool enabled = true;
};

// Where the caret of the state stands: one pixel wide, a line of text high.
Rect EditCaretRect(const Rect& rect, const EditState& state, const Font& font);
// The frame, the text and the selection; the caret is inverted on top when
// the state has one.
void PaintEdit(Surface& surface, const Region& clip, const Rect& rect, const EditState& state, const Font& font);

// ---------------------------------------------------------------------------
// Horizontal scroll bar

enum class ScrollPart { None, LeftArrow, PageLeft, Thumb, PageRight, RightArrow };

struct ScrollBarParts {
    Rect leftArrow;
    Rect rightArrow;
    Rect shaft;  // between the arrows
    Rect thumb;  // empty when the shaft has no room for it or the range is empty
};

// Arrows as wide as the bar is high (at most half the bar each), and a square
// thumb placed by pos within min to max.
ScrollBarParts ScrollBarLayout(const Rect& rect, int pos, int min, int max, bool enabled);
ScrollPart ScrollBarHit(const ScrollBarParts& parts, int x, int y);
// The position that puts the thumb's left edge nearest to thumbLeft.
int ScrollBarPositionAt(const Rect& rect, int min, int max, int thumbLeft);

void PaintScrollBar(Surface& surface, const Region& clip, const Rect& rect, int pos, int min, int max,
                    ScrollPart pressed, bool enabled);

// ---------------------------------------------------------------------------
// Popup menus (the system menu)

struct MenuItem {
    std::string_view text;      // '&' marks the mnemonic letter
    std::string_view shortcut;  // the key that chooses it from anywhere, in a column of its own; may be empty
    bool separator = false;
    bool grayed = false;
};

struct MenuLayout {
    Rect rect;                // the whole menu with its frame and shadow
    std::vector<Rect> items;  // the band of each item, in the order given
};

// A menu with its top-left corner at (x, y): as wide as its longest text and
// shortcut, each item a line of the font high, a separator a thin band.
MenuLayout LayOutMenu(std::span<const MenuItem> items, int x, int y, const Font& font);
// The item under (x, y), or -1 for none or a separator.
int MenuItemAt(const MenuLayout& layout, std::span<const MenuItem> items, int x, int y);
// White with a black frame and a dark shadow at the right and bottom; the
// selected item in the highlight colours; greyed items in grey text.
void PaintMenu(Surface& surface, const Region& clip, const MenuLayout& layout, std::span<const MenuItem> items,
               int selected, const Font& font);

// ---------------------------------------------------------------------------
// Focus and icons

// Inverts every other pixel of the rectangle's outline; painting it twice
// takes it away again.
void DrawFocusRect(Surface& surface, const Region& clip, const Rect& rect);

// An icon as Windows keeps it: a colour picture and a mask of the same size.
// Each screen pixel under it becomes (screen AND mask) XOR picture, so a black
// mask pixel shows the picture and a white one keeps the screen.
struct IconImage {
    Surface image;
    Surface mask;
};

void PaintIcon(Surface& surface, const Region& clip, int x, int y, const IconImage& icon);

// Draws a laid-out text with its underlines, its origin at (left, top).
void PaintText(Surface& surface, const Region& clip, const TextLayout& layout, int left, int top, Pixel colour,
               const Font& font);

}  // namespace gdi::look
