// The Windows 3.1 look: frames, controls, focus rectangles and icons.
#include "gdi/font.h"
#include "gdi/look.h"
#include "gdi/system_icons.h"
#include "win31.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace look_test {
namespace {

using namespace gdi::look;
using gdi::Pixel;
using gdi::Rect;
using gdi::Region;
using gdi::Surface;

// Pixels that still have this colour after a painting count as not drawn on, so the tests hold
// only as long as no painter produces it. Inverting it gives a different value, so inverted pixels
// count as drawn.
constexpr Pixel kUntouched = gdi::MakePixel(1, 2, 3);
constexpr int kWidth = 120;
constexpr int kHeight = 80;
// Right and bottom are exclusive, so this is 80 by 48 pixels. It leaves a margin on each side of
// the 120 by 80 surface (17 left, 23 right, 11 above, 21 below) where stray drawing shows up.
constexpr Rect kArea{17, 11, 97, 59};

// The tests also measure with this font to work out where labels, carets and lines should be, so
// it must be the one handed to the painters.
const gdi::Font& Text()
{
    return gdi::DialogFont();
}

using Paint = std::function<void(Surface&, const Region&, const Rect&)>;

// One painter with its arguments bound, reduced to the signature that the EveryPainter tests call.
struct PainterCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    // Must draw the same picture for the same arguments, because the tests compare the results of
    // separate calls pixel by pixel.
    Paint paint;
};

// The case as the test's name shows it.
void PrintTo(const PainterCase& c, std::ostream* os) { *os << c.name; }

class EveryPainter : public ::testing::TestWithParam<PainterCase> {
protected:
    // Starts from a fresh kUntouched surface on each call, so two results differ only through the
    // clip, area or size passed in.
    Surface painted(const Region& clip, const Rect& area, int width = kWidth, int height = kHeight) const
    {
        Surface surface(width, height, kUntouched);
        GetParam().paint(surface, clip, area);
        return surface;
    }
};

TEST_P(EveryPainter, PaintsInsideItsRectangleOnly)
{
    // The clip is the whole surface, so it cannot hide an overrun: staying inside kArea is left to
    // the painter.
    const Surface surface = painted(Region(Rect{0, 0, kWidth, kHeight}), kArea);
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (kArea.contains(x, y))
                inside += surface.pixel(x, y) != kUntouched;
            else
                ASSERT_EQ(surface.pixel(x, y), kUntouched) << x << "," << y;
        }
    // Without this, a painter that draws nothing would pass.
    EXPECT_GT(inside, 0);
}

TEST_P(EveryPainter, TheClipCutsWithoutChangingWhatIsDrawn)
{
    // The two rectangles leave columns 40 to 59 of kArea uncovered, and their common bounding box
    // is the whole surface. A painter that clipped to the bounding box instead of the region would
    // draw in that gap and fail.
    Region clip(Rect{0, 0, 40, 35});
    clip.unite(Rect{60, 30, kWidth, kHeight});
    const Surface whole = painted(Region(Rect{0, 0, kWidth, kHeight}), kArea);
    const Surface cut = painted(clip, kArea);
    // The full painting is the reference. Inside the clip the cut one must match it exactly, so a
    // painter may not shift or re-lay its content to suit the clip; outside, the background must
    // survive.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(cut.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : kUntouched) << x << "," << y;
}

TEST_P(EveryPainter, OddRectanglesAreCutOrDrawNothing)
{
    // The same painting on a surface with a wide margin, seen through the small one:
    // rectangles off the edges, inverted, empty and tiny.
    constexpr int kMargin = 200;
    // In order: over the top left corner, over the bottom right corner, wholly outside, wider than
    // the surface, inverted, empty, and 3 by 2 pixels, which is too small for borders and text to
    // fit.
    const Rect places[] = {{-30, -20, 50, 30}, {90, 60, 200, 150}, {-500, -500, -400, -400}, {-10, 5, 130, 40},
                           {60, 40, 20, 10},   {30, 30, 30, 30},   {10, 10, 13, 12}};
    for (const Rect& place : places) {
        // The clip reaches far beyond the surface, so it gives no protection here: cutting at the
        // surface's edge has to happen in the drawing itself.
        const Surface small = painted(Region(Rect{-1000, -1000, 1000, 1000}), place);
        // The big surface is 520 by 480. The first place, {-30, -20, 50, 30}, becomes {170, 180,
        // 250, 230} there and is drawn without touching an edge. The margin is even, so a pattern
        // that alternates with the surface coordinates keeps its phase.
        const Surface big = painted(Region(Rect{-1000, -1000, 1000, 1000}), place.translated(kMargin, kMargin),
                                    kWidth + 2 * kMargin, kHeight + 2 * kMargin);
        // Small pixel (0, 0) corresponds to big pixel (200, 200). Any difference means that being
        // cut at the edge changed what was drawn in the visible part.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(small.pixel(x, y), big.pixel(x + kMargin, y + kMargin)) << x << "," << y;
    }
}

// Each entry runs through the three EveryPainter tests, so a new painter is covered by adding a
// line here. The entries favour awkward states: texts too long for kArea, held parts, and values
// out of range.
const PainterCase kPainters[] = {
    {"ActiveDialogFrame",
     [](Surface& s, const Region& c, const Rect& r) {
         // The three flags are active, has a caption, and has a system menu, in that order.
         PaintDialogFrame(s, c, r, "Configure Pockmarks", true, true, true, gdi::CaptionFont());
     }},
    {"InactiveFrameWithoutSystemMenu",
     [](Surface& s, const Region& c, const Rect& r) {
         PaintDialogFrame(s, c, r, "A title far too long for the caption bar", false, true, false, gdi::CaptionFont());
     }},
    {"FrameWithoutCaption",
     [](Surface& s, const Region& c, const Rect& r) { PaintDialogFrame(s, c, r, "", true, false, false, Text()); }},
    {"PushButton", [](Surface& s, const Region& c, const Rect& r) { PaintPushButton(s, c, r, "Cancel", {}, Text()); }},
    {"DefaultFocusedButton",
     [](Surface& s, const Region& c, const Rect& r) {
         // The state's fields are default, pressed, focused and enabled, in that order.
         PaintPushButton(s, c, r, "OK", ButtonState{true, false, true, true}, Text());
     }},
    {"PressedButton",
     [](Surface& s, const Region& c, const Rect& r) {
         PaintPushButton(s, c, r, "&Help", ButtonState{false, true, true, true}, Text());
     }},
    {"DisabledButton",
     [](Surface& s, const Region& c, const Rect& r) {
         PaintPushButton(s, c, r, "Set Password...", ButtonState{false, false, false, false}, Text());
     }},
    {"CheckBox", [](Surface& s, const Region& c, const Rect& r) { PaintCheckBox(s, c, r, "Enable Sound", {}, Text()); }},
    {"CheckedPressedFocusedBox",
     [](Surface& s, const Region& c, const Rect& r) {
         // The first field is checked and the last is enabled, as the Disabled cases further down
         // also use them.
         PaintCheckBox(s, c, r, "On", CheckBoxState{true, true, true, true}, Text());
     }},
    {"GroupBox",
     [](Surface& s, const Region& c, const Rect& r) { PaintGroupBox(s, c, r, "Number of Bullets", true, Text()); }},
    {"WrappedStaticText",
     [](Surface& s, const Region& c, const Rect& r) {
         PaintStaticText(s, c, r,
                         "The screen saver you are using is password protected.  You must type in the screen "
                         "saver password to turn off the screen saver.",
                         gdi::TextFormat{}, true, Text());
     }},
    {"CentredStaticText",
     [](Surface& s, const Region& c, const Rect& r) {
         PaintStaticText(s, c, r, " Num Out", gdi::TextFormat{gdi::TextAlign::Center, true, true}, true, Text());
     }},
    {"BlackRect", [](Surface& s, const Region& c, const Rect& r) { PaintBlackRect(s, c, r); }},
    {"PasswordEditWithCaret",
     [](Surface& s, const Region& c, const Rect& r) {
         EditState state;
         state.text = "letmein";
         state.passwordChar = '*';
         // The caret stands in the middle of the seven characters, so its place depends on the
         // width of the stars and not of the letters.
         state.caret = 4;
         PaintEdit(s, c, r, state, Text());
     }},
    {"EditWithSelection",
     [](Surface& s, const Region& c, const Rect& r) {
         EditState state;
         state.text = "a text far longer than the field is wide, so that it runs out";
         // The selection is given backwards, from 30 to 2, and the caret of 200 lies beyond the 61
         // characters. The painter has to cope with both, and with text that runs past the field.
         state.selectionStart = 30;
         state.selectionEnd = 2;
         state.caret = 200;
         PaintEdit(s, c, r, state, Text());
     }},
    {"ScrollBar",
     [](Surface& s, const Region& c, const Rect& r) { PaintScrollBar(s, c, r, 5, 1, 10, ScrollPart::None, true); }},
    {"ScrollBarPageHeld",
     [](Surface& s, const Region& c, const Rect& r) { PaintScrollBar(s, c, r, 3, 1, 10, ScrollPart::PageRight, true); }},
    {"DisabledScrollBarArrowHeld",
     [](Surface& s, const Region& c, const Rect& r) { PaintScrollBar(s, c, r, 3, 1, 10, ScrollPart::LeftArrow, false); }},
    {"FocusRect", [](Surface& s, const Region& c, const Rect& r) { DrawFocusRect(s, c, r); }},
    {"HandIcon",
     [](Surface& s, const Region& c, const Rect& r) {
         // The icon takes only its corner from the rectangle and ignores its size. In kArea that
         // leaves 70 columns and 44 rows, which the icon must fit into for
         // PaintsInsideItsRectangleOnly to hold.
         PaintIcon(s, c, r.left + 10, r.top + 4, *gdi::SystemIcon(IDI_HAND));
     }},
};
// The names come out as Look/EveryPainter.PaintsInsideItsRectangleOnly/PushButton, which makes a
// single painter easy to pick with a filter.
INSTANTIATE_TEST_SUITE_P(Look, EveryPainter, ::testing::ValuesIn(kPainters),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Buttons

Surface Button(std::string_view label, const ButtonState& state, const Rect& rect = kArea)
{
    // The background is kWindow, so pixels that the button leaves alone, such as its corners, can
    // be recognised by that colour.
    Surface surface(kWidth, kHeight, kWindow);
    PaintPushButton(surface, Region(surface.bounds()), rect, label, state, Text());
    return surface;
}

// Where a colour lies within area.
Rect BoundsOf(const Surface& surface, Pixel colour, const Rect& area)
{
    // The box starts inside out so that the first match sets all four sides: with kArea, a single
    // match at (20, 15) gives {20, 15, 21, 16}. If the colour never occurs, the box stays inside
    // out, which tests detect with empty().
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (surface.pixel(x, y) == colour)
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
    return box;
}

TEST(PushButton, TheDefaultButtonHasADoubleBorder)
{
    const Surface normal = Button("OK", {});
    const Surface byDefault = Button("OK", ButtonState{true, false, false, true});
    // This is row 35 for kArea. It is used as a column too, in the check of the top edge, which
    // works because 35 also lies between kArea's left and right sides and away from the corners.
    const int middle = (kArea.top + kArea.bottom) / 2;
    // One pixel in from the edge tells the two apart: a normal button already shows its highlight
    // there, while the default one has a second frame line.
    EXPECT_EQ(normal.pixel(kArea.left + 1, middle), kButtonHighlight);
    EXPECT_EQ(byDefault.pixel(kArea.left + 1, middle), kWindowFrame);
    EXPECT_EQ(byDefault.pixel(kArea.right - 2, middle), kWindowFrame);
    EXPECT_EQ(byDefault.pixel(middle, kArea.top + 1), kWindowFrame);
    EXPECT_EQ(normal.pixel(kArea.left, middle), kWindowFrame);
    EXPECT_EQ(byDefault.pixel(kArea.left, middle), kWindowFrame);
}

TEST(PushButton, CornersAreRounded)
{
    const Surface button = Button("OK", ButtonState{true, false, false, true});
    // A rounded corner here means that the outermost pixel is not drawn, so the window's
    // background shows through. The default button is used because its border is the heavier one.
    for (const auto& [x, y] : {std::pair{kArea.left, kArea.top}, {kArea.right - 1, kArea.top},
                                {kArea.left, kArea.bottom - 1}, {kArea.right - 1, kArea.bottom - 1}})
        EXPECT_EQ(button.pixel(x, y), kWindow) << x << "," << y;
}

TEST(PushButton, PressingMovesTheLabelDownAndRight)
{
    // Leaving out three pixels on each side keeps the border out of the search, so frame pixels
    // cannot be taken for the label should the two colours be equal.
    const Rect face{kArea.left + 3, kArea.top + 3, kArea.right - 3, kArea.bottom - 3};
    const Rect up = BoundsOf(Button("Cancel", {}), kButtonText, face);
    const Rect down = BoundsOf(Button("Cancel", ButtonState{false, true, false, true}), kButtonText, face);
    ASSERT_FALSE(up.empty());
    // Comparing the boxes checks the size as well as the offset: a label that moved but was cut at
    // one side would fail.
    EXPECT_EQ(down, up.translated(1, 1));
}

TEST(PushButton, FocusDrawsDotsAroundTheLabel)
{
    const Surface plain = Button("Cancel", {});
    const Surface focused = Button("Cancel", ButtonState{false, false, true, true});
    const Rect face{kArea.left + 3, kArea.top + 3, kArea.right - 3, kArea.bottom - 3};
    // Taken from the unfocused button, because there the label is the only thing in the text
    // colour on the face.
    const Rect label = BoundsOf(plain, kButtonText, face);
    int dots = 0;
    for (int y = kArea.top; y < kArea.bottom; ++y)
        for (int x = kArea.left; x < kArea.right; ++x)
            if (plain.pixel(x, y) != focused.pixel(x, y)) {
                ++dots;
                // The dots must be inversions of what was there, not a fixed colour. That is the
                // same rule that lets DrawFocusRect erase itself when called twice.
                EXPECT_EQ(focused.pixel(x, y), plain.pixel(x, y) ^ 0xFFFFFFu);
                EXPECT_FALSE(label.contains(x, y)) << "a dot on the label at " << x << "," << y;
            }
    // An outline of w by h pixels has 2w + 2h - 4 of them, and half are dotted, so w + h - 2.
    // Around a label that is already more than the label's width, whereas a single dotted line
    // would give only about half of it.
    EXPECT_GT(dots, label.width());
}

// ---------------------------------------------------------------------------
// Disabled controls

struct DisabledCase {
    const char* name;
    // Called once with true and once with false. Nothing but the enabled flag may differ between
    // the two, or the comparison would measure something else.
    std::function<void(Surface&, bool enabled)> paint;
    // Must leave out anything drawn in kWindowText or kGrayText that is not text, such as a tick,
    // because the test judges each pixel inside by its colour alone.
    Rect label;  // where only the label is drawn
};

// The case as the test's name shows it.
void PrintTo(const DisabledCase& c, std::ostream* os) { *os << c.name; }

class Disabled : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(Disabled, TextTurnsGreyWhereItWasBlack)
{
    Surface enabled(kWidth, kHeight, kWindow);
    Surface disabled(kWidth, kHeight, kWindow);
    GetParam().paint(enabled, true);
    GetParam().paint(disabled, false);
    const Rect& label = GetParam().label;
    int black = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
            // The push button goes through the same comparison, so its enabled label has to come
            // out in kWindowText as well.
            const bool wasText = enabled.pixel(x, y) == kWindowText;
            black += wasText;
            // This works in both directions: each text pixel must turn grey, and no other pixel
            // may be grey. The label therefore keeps its exact shape and position when disabled.
            EXPECT_EQ(disabled.pixel(x, y) == kGrayText, wasText) << x << "," << y;
            EXPECT_NE(disabled.pixel(x, y), kWindowText) << x << "," << y;
        }
    // An empty or wrongly placed label rectangle would satisfy the loop without testing anything,
    // so some text must have been found.
    EXPECT_GT(black, 10);
}

// The label rectangles are cut to fit the control. The button's drops the border, the check box's
// starts to the right of the square, and the group box's ends just above the frame line at half
// the text height.
const DisabledCase kDisabled[] = {
    {"PushButton",
     [](Surface& s, bool on) {
         // The ampersand adds a mnemonic underline, which has to turn grey together with the
         // letters.
         PaintPushButton(s, Region(s.bounds()), kArea, "Set &Password...", ButtonState{false, false, false, on}, Text());
     },
     Rect{kArea.left + 3, kArea.top + 3, kArea.right - 3, kArea.bottom - 3}},
    {"CheckBox",
     [](Surface& s, bool on) {
         // The box stays checked in both paintings. Its tick is drawn in kWindowText, which is why
         // the label rectangle skips the square.
         PaintCheckBox(s, Region(s.bounds()), kArea, "Enable Sound", CheckBoxState{true, false, false, on}, Text());
     },
     Rect{kArea.left + kCheckBoxSize, kArea.top, kArea.right, kArea.bottom}},
    {"StaticText",
     [](Surface& s, bool on) {
         PaintStaticText(s, Region(s.bounds()), kArea, "&Retype New Password:", gdi::TextFormat{}, on, Text());
     },
     kArea},
    {"GroupBox",
     [](Surface& s, bool on) { PaintGroupBox(s, Region(s.bounds()), kArea, "Password Options", on, Text()); },
     Rect{kArea.left + 2, kArea.top, kArea.right - 2, kArea.top + Text().height() / 2}},
};
INSTANTIATE_TEST_SUITE_P(Look, Disabled, ::testing::ValuesIn(kDisabled),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Check box and group box

TEST(CheckBox, TickingDrawsAnXInsideTheSquareOnly)
{
    Surface clear(kWidth, kHeight, kWindow);
    Surface ticked(kWidth, kHeight, kWindow);
    PaintCheckBox(clear, Region(clear.bounds()), kArea, "On", {}, Text());
    PaintCheckBox(ticked, Region(ticked.bounds()), kArea, "On", CheckBoxState{true, false, false, true}, Text());
    const Rect square = CheckBoxSquare(kArea);
    // The square without its one-pixel outline, the only place where a tick may change anything.
    const Rect inside{square.left + 1, square.top + 1, square.right - 1, square.bottom - 1};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!inside.contains(x, y)) {
                // This takes in the outline and the label, so ticking may not move or repaint
                // either of them.
                ASSERT_EQ(clear.pixel(x, y), ticked.pixel(x, y)) << x << "," << y;
            }
    // Follows both diagonals at once: i = 0 looks at the two top corners of the inside, the last i
    // at the two bottom ones. Using i for rows and columns alike relies on the inside being as
    // high as it is wide.
    for (int i = 0; i < inside.width(); ++i) {
        EXPECT_EQ(ticked.pixel(inside.left + i, inside.top + i), kWindowText);
        EXPECT_EQ(ticked.pixel(inside.right - 1 - i, inside.top + i), kWindowText);
        // Shows that the marks on the diagonal come from the tick and are not part of the empty
        // box.
        EXPECT_EQ(clear.pixel(inside.left + i, inside.top + i), kWindow);
    }
}

TEST(GroupBox, TheLabelBreaksTheTopLine)
{
    Surface surface(kWidth, kHeight, kUntouched);
    const std::string label = "Options";
    PaintGroupBox(surface, Region(surface.bounds()), kArea, label, true, Text());
    // The frame's top line runs through the middle of the label's height, not along the top of
    // kArea, and the label starts one average character width in from the left.
    const int line = kArea.top + Text().height() / 2;
    const int labelLeft = kArea.left + Text().averageCharWidth();
    const int labelRight = labelLeft + Text().textWidth(label);
    for (int x = kArea.left; x < kArea.right; ++x) {
        // Columns under the label are left out because letters and gaps alternate there; the count
        // below deals with them.
        const bool underLabel = x >= labelLeft && x < labelRight;
        if (!underLabel) {
            EXPECT_EQ(surface.pixel(x, line), kWindowFrame) << x;
        }
    }
    // The surface started as kUntouched, so kWindow pixels on this row show that the label paints
    // its own background over the line. Without that background the frame would run through the
    // text.
    int gap = 0;
    for (int x = labelLeft; x < labelRight; ++x)
        gap += surface.pixel(x, line) == kWindow;
    EXPECT_GT(gap, 0);
    // The sides start at the line, not at kArea.top, since the frame hangs from the middle of the
    // label.
    for (int y = line; y < kArea.bottom; ++y) {
        EXPECT_EQ(surface.pixel(kArea.left, y), kWindowFrame);
        EXPECT_EQ(surface.pixel(kArea.right - 1, y), kWindowFrame);
    }
    // The inside is left as it was.
    EXPECT_EQ(surface.pixel(kArea.left + 5, kArea.bottom - 5), kUntouched);
}

// ---------------------------------------------------------------------------
// Edit field

Surface Edit(const EditState& state)
{
    // The field has to fill its own background: whatever it leaves alone stays kUntouched and
    // shows up when surfaces are compared.
    Surface surface(kWidth, kHeight, kUntouched);
    PaintEdit(surface, Region(surface.bounds()), kArea, state, Text());
    return surface;
}

TEST(EditField, APasswordShowsOneStarForEachCharacter)
{
    EditState password;
    password.text = "secret";
    password.passwordChar = '*';
    EditState stars;
    stars.text = "******";
    EditState plain;
    plain.text = "secret";
    // Whole surfaces are compared, so the stars must match in number, spacing and colour. The
    // second check makes sure that the equality does not come from fields that show no text.
    EXPECT_EQ(Edit(password), Edit(stars));
    EXPECT_NE(Edit(password), Edit(plain));
}

TEST(EditField, TheCaretStandsAfterTheCharactersBeforeIt)
{
    // A zero passwordChar means that the text is shown as it is; any other character takes the
    // place of each letter.
    for (char passwordChar : {'\0', '*'}) {
        EditState state;
        state.text = "Wil";
        state.passwordChar = passwordChar;
        // The text as it appears on the screen. The caret has to be measured with these
        // characters, since a star and a letter may differ in width.
        const std::string shown = passwordChar ? std::string(3, passwordChar) : std::string(state.text);
        int previous = 0;
        for (int caret = 0; caret <= 3; ++caret) {
            state.caret = caret;
            const Rect rect = EditCaretRect(kArea, state, Text());
            EXPECT_EQ(rect.width(), 1);
            EXPECT_EQ(rect.height(), Text().height());
            if (caret > 0) {
                // Moving the caret one character on must shift it by that character's width. From
                // caret 1 to caret 2 this is the width of "i" in plain text, but of "*" in a
                // password.
                EXPECT_EQ(rect.left - previous, Text().charWidth(shown[static_cast<std::size_t>(caret - 1)]));
            }
            previous = rect.left;
        }
        // A caret beyond the end is drawn after the last character, so 99 must land where 3 did,
        // which previous still holds.
        state.caret = 99;
        EXPECT_EQ(EditCaretRect(kArea, state, Text()).left, previous);
    }
}

TEST(EditField, TheCaretInvertsItsColumnAndNothingElse)
{
    EditState state;
    state.text = "abc";
    // A fresh EditState shows no caret, which makes this painting the reference for the one with
    // it.
    const Surface without = Edit(state);
    state.caret = 2;
    const Surface with = Edit(state);
    const Rect caret = EditCaretRect(kArea, state, Text());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(with.pixel(x, y), caret.contains(x, y) ? without.pixel(x, y) ^ 0xFFFFFFu : without.pixel(x, y))
                << x << "," << y;
}

TEST(EditField, SelectedCharactersAreHighlighted)
{
    EditState state;
    state.text = "abcdef";
    // The ends are given in reverse order and must still select the characters between them: from
    // 1 up to but not including 4, which is "bcd".
    state.selectionStart = 4;
    state.selectionEnd = 1;
    const Surface surface = Edit(state);
    // The caret rectangles serve as a ruler: the caret before character 1 marks the left edge of
    // the selection and the caret before character 4 its right edge. The zero in the middle is
    // passwordChar.
    const Rect start = EditCaretRect(kArea, EditState{"abcdef", 0, 1}, Text());
    const Rect end = EditCaretRect(kArea, EditState{"abcdef", 0, 4}, Text());
    int text = 0;
    for (int y = start.top; y < start.bottom; ++y)
        for (int x = start.left; x < end.left; ++x) {
            const Pixel p = surface.pixel(x, y);
            // A pixel in the field's ordinary colours here would be a gap in the highlight,
            // between letters or above them.
            EXPECT_TRUE(p == kHighlight || p == kHighlightText) << x << "," << y;
            text += p == kHighlightText;
        }
    EXPECT_GT(text, 0);
    // The columns just outside the selection are read in the top row, which the low letters "a"
    // and "e" leave free, so the plain background must show there.
    EXPECT_EQ(surface.pixel(start.left - 1, start.top), kWindow);
    EXPECT_EQ(surface.pixel(end.left, end.top), kWindow);
}

// ---------------------------------------------------------------------------
// Scroll bar

struct BarCase {
    Rect rect;
    int min;
    int max;
};

// The bars differ in what they strain: uneven steps, 1001 positions on 300 pixels, a negative
// minimum, and a range of just two positions.
const BarCase kBars[] = {
    {{19, 40, 104, 56}, 1, 10},    // the holes-per-cycle bar: 57 x 10 dialog units
    {{0, 0, 300, 17}, 0, 1000},    // more positions than pixels
    {{5, 5, 120, 25}, -3, 3},
    {{5, 5, 200, 12}, 0, 1},
};

TEST(ScrollBar, TheThumbTravelsFromArrowToArrow)
{
    for (const BarCase& bar : kBars) {
        // Lies to the left of each bar's thumb, so the first comparison in the loop holds.
        int previous = -1;
        for (int pos = bar.min; pos <= bar.max; ++pos) {
            const ScrollBarParts parts = ScrollBarLayout(bar.rect, pos, bar.min, bar.max, true);
            ASSERT_FALSE(parts.thumb.empty());
            EXPECT_EQ(parts.thumb.width(), parts.leftArrow.width());
            EXPECT_EQ(parts.thumb.top, bar.rect.top);
            EXPECT_EQ(parts.thumb.bottom, bar.rect.bottom);
            // Equal positions are allowed because on the second bar several values share a pixel.
            // The thumb may stand still as the value grows, but never go back.
            EXPECT_GE(parts.thumb.left, previous);
            previous = parts.thumb.left;
            if (pos == bar.min) {
                // At both ends the thumb overlaps the arrow by one pixel, so the two share a
                // border line instead of showing a double one.
                EXPECT_EQ(parts.thumb.left, parts.leftArrow.right - 1);
            }
            if (pos == bar.max) {
                EXPECT_EQ(parts.thumb.right, parts.rightArrow.left + 1);
            }
        }
        // Values outside the range are drawn at the nearest end. For the first bar, -49 looks like
        // 1 and 60 looks like 10.
        EXPECT_EQ(ScrollBarLayout(bar.rect, bar.min - 50, bar.min, bar.max, true).thumb,
                  ScrollBarLayout(bar.rect, bar.min, bar.min, bar.max, true).thumb);
        EXPECT_EQ(ScrollBarLayout(bar.rect, bar.max + 50, bar.min, bar.max, true).thumb,
                  ScrollBarLayout(bar.rect, bar.max, bar.min, bar.max, true).thumb);
    }
}

TEST(ScrollBar, DraggingTheThumbToWhereAPositionDrawsItGivesThatPosition)
{
    for (const BarCase& bar : kBars) {
        for (int pos = bar.min; pos <= bar.max; ++pos) {
            const Rect thumb = ScrollBarLayout(bar.rect, pos, bar.min, bar.max, true).thumb;
            // The thumb's left edge is what is converted back to a position, so
            // ScrollBarPositionAt and ScrollBarLayout must round in ways that fit each other. If
            // one is changed, the other has to follow.
            const int found = ScrollBarPositionAt(bar.rect, bar.min, bar.max, thumb.left);
            // Where positions outnumber pixels, the thumb stands where its neighbours do too.
            EXPECT_EQ(ScrollBarLayout(bar.rect, found, bar.min, bar.max, true).thumb, thumb) << pos;
        }
        // Dragging far past either end stops at the limits instead of extrapolating.
        EXPECT_EQ(ScrollBarPositionAt(bar.rect, bar.min, bar.max, -10000), bar.min);
        EXPECT_EQ(ScrollBarPositionAt(bar.rect, bar.min, bar.max, 10000), bar.max);
    }
}

TEST(ScrollBar, ClicksFindThePartUnderThem)
{
    const BarCase& bar = kBars[0];
    // Position 5 of 1 to 10 leaves some shaft on both sides of the thumb, so both page areas exist
    // to be clicked.
    const ScrollBarParts parts = ScrollBarLayout(bar.rect, 5, bar.min, bar.max, true);
    const int y = (bar.rect.top + bar.rect.bottom) / 2;
    const std::pair<int, ScrollPart> clicks[] = {
        {parts.leftArrow.left + 2, ScrollPart::LeftArrow},
        {parts.rightArrow.right - 2, ScrollPart::RightArrow},
        {(parts.thumb.left + parts.thumb.right) / 2, ScrollPart::Thumb},
        {parts.thumb.left - 2, ScrollPart::PageLeft},
        {parts.thumb.right + 1, ScrollPart::PageRight},
        {bar.rect.right + 3, ScrollPart::None},
    };
    for (const auto& [x, part] : clicks)
        EXPECT_EQ(ScrollBarHit(parts, x, y), part) << x;
    // The bar's bottom, 56, is exclusive, so a click on that row is already outside, although its
    // column lies on the thumb.
    EXPECT_EQ(ScrollBarHit(parts, parts.thumb.left, bar.rect.bottom), ScrollPart::None);
}

TEST(ScrollBar, NoThumbWithoutRangeRoomOrInput)
{
    // Each case removes one thing that a thumb needs: a range of at least two positions, an
    // enabled bar, or enough width for the thumb beside the arrows.
    const struct {
        const char* why;
        Rect rect;
        int min, max;
        bool enabled;
    } cases[] = {
        {"empty range", {0, 0, 100, 16}, 4, 4, true},
        {"inverted range", {0, 0, 100, 16}, 9, 2, true},
        {"disabled", {0, 0, 100, 16}, 1, 10, false},
        {"too short", {0, 0, 20, 16}, 1, 10, true},
        {"no width", {0, 0, 0, 16}, 1, 10, true},
    };
    for (const auto& c : cases) {
        const ScrollBarParts parts = ScrollBarLayout(c.rect, 3, c.min, c.max, c.enabled);
        EXPECT_TRUE(parts.thumb.empty()) << c.why;
        if (!parts.shaft.empty()) {
            // With no thumb there is no left or right of it, so a click on the shaft must not
            // page. A bar too narrow to have a shaft offers no such place to click.
            EXPECT_EQ(ScrollBarHit(parts, parts.shaft.left, 8), ScrollPart::None) << c.why;
        }
        if (c.enabled) {  // a disabled bar is never dragged
            // The minimum is the answer when there is nothing to drag along, even for the inverted
            // range, where it is 9. This also means that the calculation may not divide by an
            // empty range or travel.
            EXPECT_EQ(ScrollBarPositionAt(c.rect, c.min, c.max, 50), c.min) << c.why;
        }
    }
}

TEST(ScrollBar, AHeldPageShowsInverted)
{
    const BarCase& bar = kBars[0];
    for (ScrollPart held : {ScrollPart::PageLeft, ScrollPart::PageRight}) {
        Surface up(kWidth, kHeight, kUntouched);
        Surface down(kWidth, kHeight, kUntouched);
        PaintScrollBar(up, Region(up.bounds()), bar.rect, 5, 1, 10, ScrollPart::None, true);
        PaintScrollBar(down, Region(down.bounds()), bar.rect, 5, 1, 10, held, true);
        const ScrollBarParts parts = ScrollBarLayout(bar.rect, 5, 1, 10, true);
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (up.pixel(x, y) == down.pixel(x, y))
                    continue;
                ++changed;
                EXPECT_EQ(down.pixel(x, y), up.pixel(x, y) ^ 0xFFFFFFu);
                // A changed pixel must belong to the held part, so the thumb, the arrows and the
                // other page area stay as they were.
                EXPECT_EQ(ScrollBarHit(parts, x, y), held) << x << "," << y;
            }
        EXPECT_GT(changed, 0);
    }
}

// ---------------------------------------------------------------------------
// Dialog frame

TEST(DialogFrame, WindowAndClientRectanglesAreEachOthersInverse)
{
    const Rect window{30, 40, 287, 205};
    for (bool caption : {true, false}) {
        const FrameParts parts = DialogFrameParts(window, caption, true);
        // The layout goes from window to client and DialogWindowRect goes back. A dialog sized
        // from its client area depends on the two agreeing, with and without a caption.
        EXPECT_EQ(DialogWindowRect(parts.client, caption), window);
        EXPECT_EQ(parts.client.left - window.left, kDialogFrame);
        EXPECT_EQ(window.bottom - parts.client.bottom, kDialogFrame);
        if (caption) {
            // The caption and the frame share one border line, which is subtracted here so that it
            // is not counted twice.
            EXPECT_EQ(parts.client.top - window.top, kDialogFrame + kCaptionHeight - kBorder);
            EXPECT_EQ(parts.systemMenu.width(), parts.systemMenu.height());
        }
    }
}

TEST(DialogFrame, CaptionAndBandTakeTheActivationColours)
{
    const Rect window{10, 5, 110, 75};
    for (bool active : {true, false}) {
        Surface surface(kWidth, kHeight, kUntouched);
        // The title is empty so that no letter can cover the caption pixel sampled below.
        PaintDialogFrame(surface, Region(surface.bounds()), window, "", active, true, true, gdi::CaptionFont());
        const FrameParts parts = DialogFrameParts(window, true, true);
        const Pixel colour = active ? kActiveCaption : kInactiveCaption;
        EXPECT_EQ(surface.pixel(parts.systemMenu.right + 4, parts.caption.top + 2), colour);
        // Two pixels in lies in the coloured band of the frame, between the outer line at
        // window.left and the inner line at kDialogFrame - 1, which the next two checks look at.
        EXPECT_EQ(surface.pixel(window.left + 2, window.top + 30), colour);
        EXPECT_EQ(surface.pixel(window.left, window.top + 30), kWindowFrame);
        EXPECT_EQ(surface.pixel(window.left + kDialogFrame - 1, window.top + 30), kWindowFrame);
        EXPECT_EQ(surface.pixel(parts.systemMenu.left + 1, parts.systemMenu.top + 1), kButtonFace);
        // The client area is the dialog's own to paint.
        for (int y = parts.client.top; y < parts.client.bottom; ++y)
            for (int x = parts.client.left; x < parts.client.right; ++x)
                ASSERT_EQ(surface.pixel(x, y), kUntouched) << x << "," << y;
    }
}

TEST(DialogFrame, TheTitleIsCentredInTheCaption)
{
    const Rect window{0, 0, kWidth, kHeight};
    Surface surface(kWidth, kHeight, kUntouched);
    PaintDialogFrame(surface, Region(surface.bounds()), window, "Pockmarks", true, true, false, gdi::CaptionFont());
    const FrameParts parts = DialogFrameParts(window, true, false);
    const Rect ink = BoundsOf(surface, kCaptionText, parts.caption);
    ASSERT_FALSE(ink.empty());
    // Compares the blank space on both sides of the title: 21 pixels left and 19 right would
    // differ by 2 and pass. The allowance covers rounding and the blank columns in the outer
    // letters' own cells.
    EXPECT_LE(std::abs((ink.left - parts.caption.left) - (parts.caption.right - ink.right)), 3);
}

// ---------------------------------------------------------------------------
// Focus rectangle

TEST(FocusRect, DrawingItTwiceLeavesNoTrace)
{
    Surface original(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            original.setPixel(x, y, gdi::MakePixel(x * 2, y * 3, x ^ y));
    // In the one-pixel-wide, one-pixel-high and single-pixel rectangles, opposite edges fall on
    // the same pixels. Of the last one, only part of the bottom line, at row 1, is on the surface.
    const Rect rects[] = {{10, 10, 30, 20}, {5, 5, 6, 20}, {5, 5, 20, 6}, {3, 3, 4, 4}, {-4, -4, 200, 2}};
    for (const Rect& rect : rects) {
        Surface surface = original;
        DrawFocusRect(surface, Region(surface.bounds()), rect);
        // Catches an outline that inverts shared pixels twice in one call: on the single-pixel
        // rectangle that would cancel out and leave nothing to see, yet the check after the second
        // call would still pass.
        EXPECT_NE(surface, original);
        DrawFocusRect(surface, Region(surface.bounds()), rect);
        EXPECT_EQ(surface, original) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST(FocusRect, EveryOtherPixelOfTheOutlineIsDotted)
{
    Surface surface(kWidth, kHeight, kWindow);
    const Rect rect{10, 10, 31, 21};
    DrawFocusRect(surface, Region(surface.bounds()), rect);
    auto dotted = [&](int x, int y) { return surface.pixel(x, y) != kWindow; };
    // Neighbours must differ along each edge. Corners belong to two edges, so the pattern has to
    // agree where they meet; whether it begins with a dot or a gap is left open.
    for (int x = rect.left; x + 1 < rect.right; ++x) {
        EXPECT_NE(dotted(x, rect.top), dotted(x + 1, rect.top)) << x;
        EXPECT_NE(dotted(x, rect.bottom - 1), dotted(x + 1, rect.bottom - 1)) << x;
    }
    for (int y = rect.top; y + 1 < rect.bottom; ++y) {
        EXPECT_NE(dotted(rect.left, y), dotted(rect.left, y + 1)) << y;
        EXPECT_NE(dotted(rect.right - 1, y), dotted(rect.right - 1, y + 1)) << y;
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y)
        for (int x = rect.left + 1; x < rect.right - 1; ++x)
            ASSERT_FALSE(dotted(x, y));
}

// ---------------------------------------------------------------------------
// Icons

TEST(Icon, TheMaskKeepsInvertsOrReplacesTheScreen)
{
    // The first surface is the image, the second the mask. Each result is the screen ANDed with
    // the mask and then XORed with the image, which yields the cases set up below.
    IconImage icon{Surface(3, 3, 0), Surface(2, 2, 0)};
    const Pixel red = gdi::MakePixel(255, 0, 0);
    icon.image.setPixel(0, 0, red);             // mask 0: replaced by red
    icon.mask.setPixel(1, 0, 0xFFFFFF);         // mask 1, image 0: kept
    icon.mask.setPixel(0, 1, 0xFFFFFF);         // mask 1, image 1: inverted
    icon.image.setPixel(0, 1, 0xFFFFFF);
    const Pixel screen = gdi::MakePixel(10, 100, 200);
    Surface surface(6, 6, screen);
    PaintIcon(surface, Region(surface.bounds()), 2, 2, icon);
    EXPECT_EQ(surface.pixel(2, 2), red);
    EXPECT_EQ(surface.pixel(3, 2), screen);
    // Full mask and full image turn (10, 100, 200) into (245, 155, 55).
    EXPECT_EQ(surface.pixel(2, 3), screen ^ 0xFFFFFFu);
    // Neither surface was set at (1, 1), so the mask clears the screen and the image adds nothing:
    // the pixel is opaque black, not transparent.
    EXPECT_EQ(surface.pixel(3, 3), 0u);
    // The image is larger than the mask: only the part both cover is drawn.
    EXPECT_EQ(surface.pixel(4, 2), screen);
    EXPECT_EQ(surface.pixel(2, 4), screen);
}

struct SystemIconCase {
    const char* name;
    LPCSTR id;
    // Must cover more than 40 pixels of the painted icon, which ties each identifier to its own
    // picture.
    Pixel mainColour;
};

// The case as the test's name shows it.
void PrintTo(const SystemIconCase& c, std::ostream* os) { *os << c.name; }

class SystemIcons : public ::testing::TestWithParam<SystemIconCase> {};

TEST_P(SystemIcons, AreOpaquePicturesOnATransparentGround)
{
    const IconImage* icon = gdi::SystemIcon(GetParam().id);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->image.width(), kIconSize);
    ASSERT_EQ(icon->image.height(), kIconSize);
    ASSERT_EQ(icon->mask.width(), kIconSize);
    ASSERT_EQ(icon->mask.height(), kIconSize);

    Surface surface(kIconSize, kIconSize, kUntouched);
    PaintIcon(surface, Region(surface.bounds()), 0, 0, *icon);
    int opaque = 0;
    int main = 0;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const bool shows = icon->mask.pixel(x, y) == 0;
            opaque += shows;
            main += surface.pixel(x, y) == GetParam().mainColour;
            // A masked-out pixel must leave the screen exactly as it was, so these icons may not
            // contain inverting pixels: their image has to be 0 wherever the mask is set.
            EXPECT_EQ(surface.pixel(x, y), shows ? icon->image.pixel(x, y) : kUntouched) << x << "," << y;
        }
    // Guards against a picture that is mostly transparent, which would satisfy the comparison
    // above with little to show.
    EXPECT_GT(opaque, kIconSize * kIconSize / 3);
    EXPECT_GT(main, 40);
    for (const auto& [x, y] : {std::pair{0, 0}, {kIconSize - 1, 0}, {0, kIconSize - 1}, {kIconSize - 1, kIconSize - 1}})
        EXPECT_EQ(surface.pixel(x, y), kUntouched) << "corner " << x << "," << y;
}

const SystemIconCase kSystemIcons[] = {
    {"Hand", IDI_HAND, gdi::MakePixel(255, 0, 0)},
    {"Exclamation", IDI_EXCLAMATION, gdi::MakePixel(255, 255, 0)},
    {"Asterisk", IDI_ASTERISK, gdi::MakePixel(0, 0, 255)},
    {"Question", IDI_QUESTION, gdi::MakePixel(0, 128, 0)},
    {"Application", IDI_APPLICATION, gdi::MakePixel(255, 255, 255)},
};
INSTANTIATE_TEST_SUITE_P(Look, SystemIcons, ::testing::ValuesIn(kSystemIcons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemIcon, EachPictureIsItsOwnAndOtherNamesHaveNone)
{
    std::set<std::vector<Pixel>> pictures;
    // The insertion fails if an equal picture is already in the set, so two identifiers that share
    // an image are reported by name.
    for (const SystemIconCase& c : kSystemIcons)
        EXPECT_TRUE(pictures.insert(gdi::SystemIcon(c.id)->image.pixels()).second) << c.name;
    // Pointers are compared, so the lookup has to return the same object for the same identifier
    // each time and not build a new one.
    EXPECT_EQ(gdi::SystemIcon(IDI_HAND), gdi::SystemIcon(MAKEINTRESOURCE(32513)));
    EXPECT_EQ(gdi::SystemIcon(MAKEINTRESOURCE(100)), nullptr);
    // This number lies just past the identifiers in the table, so the lookup must know its upper
    // end.
    EXPECT_EQ(gdi::SystemIcon(MAKEINTRESOURCE(32517)), nullptr);
    // Identifiers are small numbers carried in a pointer. A real string, even one spelling the
    // constant's name, is not one of them and finds nothing.
    EXPECT_EQ(gdi::SystemIcon("IDI_HAND"), nullptr);
    EXPECT_EQ(gdi::SystemIcon(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Laid-out text

TEST(PaintText, DrawsTheUnderlineOfTheMnemonic)
{
    const gdi::TextLayout layout = gdi::LayOutText(Text(), "&Help", 100, gdi::TextFormat{});
    Surface surface(kWidth, kHeight, kWindow);
    PaintText(surface, Region(surface.bounds()), layout, 20, 30, kWindowText, Text());
    // The underline is stored relative to the layout's origin, so it is moved by the same (20, 30)
    // that the text was painted at. The at() calls throw if the layout has no line or no
    // underline, which fails the test instead of reading past the end.
    const Rect underline = layout.lines.at(0).underlines.at(0).translated(20, 30);
    for (int x = underline.left; x < underline.right; ++x)
        EXPECT_EQ(surface.pixel(x, underline.top), kWindowText) << x;
    // The underline spans the "H" alone: the ampersand marks it but takes up no width of its own.
    EXPECT_EQ(underline.width(), Text().charWidth('H'));
}

}  // namespace
}  // namespace look_test
