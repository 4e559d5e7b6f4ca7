/*
 * Paints dialog frames, buttons, check boxes, edit fields, scroll bars, icons and popup menus onto
 * a surface, and works out the rectangles that hit testing and painting share. Each painter builds
 * a Canvas from the surface, the clip region and its own rectangle, then draws in layers, so later
 * fills cover earlier ones. Labels go through a text layout first, which gives both the glyph
 * positions and the rectangle for the focus outline. Geometry helpers such as the scroll bar and
 * menu layouts paint nothing; callers pass the same inputs to them and to the painters so that
 * what is hit matches what is seen. No state is kept between calls.
 */
#include "look.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gdi::look {

namespace {

// Shrinks r by the same amount on all four sides, so width and height each lose twice that: {0, 0,
// 10, 8} by 1 gives {1, 1, 9, 7}. Nothing stops the sides from crossing when r is smaller than
// that.
Rect Deflated(const Rect& r, int by)
{
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Drawing confined to one rectangle of the surface and the clip region: every
// painter draws through one, so none can reach outside its rectangle.
class Canvas {
public:
    // The region is a copy narrowed to area, so the caller's clip stays as it was, while the
    // surface is only referenced and must outlive the canvas.
    Canvas(Surface& surface, const Region& clip, const Rect& area) : surface_(surface), region_(clip)
    {
        // Cutting by the surface bounds here is what lets change() read and write pixels without a
        // bounds test of its own.
        region_.intersect(area.intersected(surface.bounds()));
    }

    Surface& surface() const { return surface_; }
    const Region& region() const { return region_; }

    void fill(const Rect& area, Pixel colour)
    {
        // The clip may consist of several rectangles, so the area is filled piece by piece, once
        // for its overlap with each.
        for (const Rect& part : region_.rects())
            surface_.fill(area.intersected(part), colour);
    }

    // A frame of the given thickness just inside area.
    void frame(const Rect& area, Pixel colour, int thickness = 1)
    {
        fill(Rect{area.left, area.top, area.right, area.top + thickness}, colour);
        fill(Rect{area.left, area.bottom - thickness, area.right, area.bottom}, colour);
        // The side strips leave out the rows that the top and bottom strips already cover. For an
        // area 8 high and a thickness of 1, they run over rows 1 to 6.
        fill(Rect{area.left, area.top + thickness, area.left + thickness, area.bottom - thickness}, colour);
        fill(Rect{area.right - thickness, area.top + thickness, area.right, area.bottom - thickness}, colour);
    }

    void pixel(int x, int y, Pixel colour) { fill(Rect{x, y, x + 1, y + 1}, colour); }

    // Replaces each pixel of area by change(x, y, pixel).
    template <class Change>
    void change(const Rect& area, Change change)
    {
        // Each rectangle of the region is visited in turn, so a change that depends on the old
        // pixel, such as inversion, needs the rectangles not to overlap.
        for (const Rect& part : region_.rects()) {
            const Rect r = area.intersected(part);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    surface_.setPixel(x, y, change(x, y, surface_.pixel(x, y)));
        }
    }

    void invert(const Rect& area)
    {
        // Flipping the 24 colour bits is its own reverse: a second call over the same pixels
        // brings the old colours back. The top byte is left alone.
        change(area, [](int, int, Pixel pixel) { return pixel ^ 0xFFFFFFu; });
    }

    void text(const Font& font, int x, int top, std::string_view text, Pixel colour)
    {
        font.draw(surface_, region_, x, top, text, colour);
    }

private:
    Surface& surface_;
    Region region_;
};

// Draws a finished layout with its origin at (left, top). Line positions and underline rectangles
// are both relative to that origin, so an underline is moved by the origin alone and not by its
// line's x as well.
void DrawLayout(Canvas& canvas, const TextLayout& layout, int left, int top, Pixel colour, const Font& font)
{
    for (const TextLine& line : layout.lines) {
        canvas.text(font, left + line.x, top + line.y, line.text, colour);
        for (const Rect& underline : line.underlines)
            canvas.fill(underline.translated(left, top), colour);
    }
}

// A raised face: highlight along the top and left, shadow of the given width
// along the bottom and right.
void RaisedFace(Canvas& canvas, const Rect& face, int shadow)
{
    canvas.fill(face, kButtonFace);
    canvas.fill(Rect{face.left, face.top, face.right, face.top + 1}, kButtonHighlight);
    canvas.fill(Rect{face.left, face.top, face.left + 1, face.bottom}, kButtonHighlight);
    // Each further shadow line starts one pixel later, which cuts the ends on a slant. On a 10 by
    // 10 face with shadow 2, the bottom row 9 runs from x 0 and row 8 from x 1, so the highlight
    // at (0, 8) survives. The shadow comes after the highlight and takes the bottom left and top
    // right corners from it.
    for (int i = 0; i < shadow; ++i) {
        canvas.fill(Rect{face.left + i, face.bottom - 1 - i, face.right, face.bottom - i}, kButtonShadow);
        canvas.fill(Rect{face.right - 1 - i, face.top + i, face.right - i, face.bottom}, kButtonShadow);
    }
}

// A pushed face: flat, with a shadow line along the top and left.
void PushedFace(Canvas& canvas, const Rect& face)
{
    canvas.fill(face, kButtonFace);
    canvas.fill(Rect{face.left, face.top, face.right, face.top + 1}, kButtonShadow);
    canvas.fill(Rect{face.left, face.top, face.left + 1, face.bottom}, kButtonShadow);
}

// One line of label text centred in area, clipped to it; returns where its
// text landed, for the focus rectangle.
Rect CentredLabel(Canvas& outer, const Rect& area, std::string_view label, Pixel colour, const Font& font)
{
    const TextLayout layout = LayOutText(font, label, area.width(), TextFormat{TextAlign::Center, false, true});
    // A label taller than the area gives a negative difference, so it starts above the area and
    // loses rows at both ends.
    const int top = area.top + (area.height() - layout.height()) / 2;
    // A second canvas built on the outer one's region keeps the text inside both the control's
    // clip and the label area.
    Canvas canvas(outer.surface(), outer.region(), area);
    DrawLayout(canvas, layout, area.left, top, colour, font);
    // With no line laid out there is nothing to surround, and the empty rectangle makes
    // FocusAroundLabel do nothing.
    if (layout.lines.empty())
        return Rect{};
    const TextLine& line = layout.lines.front();
    return Rect{area.left + line.x, top, area.left + line.x + line.width, top + layout.height()};
}

// A label on one line at the left of area, vertically centred; returns where
// its text landed.
Rect LeftLabel(Canvas& outer, const Rect& area, std::string_view label, Pixel colour, const Font& font)
{
    const TextLayout layout = LayOutText(font, label, area.width(), TextFormat{TextAlign::Left, false, true});
    const int top = area.top + (area.height() - layout.height()) / 2;
    Canvas canvas(outer.surface(), outer.region(), area);
    DrawLayout(canvas, layout, area.left, top, colour, font);
    // A label without lines gives a rectangle of width 0, which FocusAroundLabel skips.
    const int width = layout.lines.empty() ? 0 : layout.lines.front().width;
    return Rect{area.left, top, area.left + width, top + layout.height()};
}

// The focus rectangle around a label, kept inside bounds.
void FocusAroundLabel(Canvas& canvas, const Rect& text, const Rect& bounds)
{
    if (text.empty())
        return;
    // Two pixels are added on the left and right so that the dots stand clear of the letters;
    // bounds then cuts off what would leave the control. Since the outline inverts pixels, it has
    // to come after the text is drawn.
    DrawFocusRect(canvas.surface(), canvas.region(),
                  Rect{text.left - 2, text.top, text.right + 2, text.bottom}.intersected(bounds));
}

void PaintSystemMenuBox(Canvas& canvas, const Rect& box)
{
    canvas.fill(box, kButtonFace);
    // A bar like the space bar (Alt+Space opens the menu), with its shadow.
    const int margin = std::max(2, box.width() / 6);
    // The bar is 3 pixels high and its right margin is one wider, which leaves room for the
    // shadow. A box 18 wide and high at the origin has a margin of 3 and a bar of {3, 7, 14, 10}.
    const Rect bar{box.left + margin, box.top + (box.height() - 3) / 2, box.right - margin - 1,
                   box.top + (box.height() - 3) / 2 + 3};
    // The shadow is drawn first, one pixel down and right, so that the bar covers all of it but
    // its last row and column.
    canvas.fill(bar.translated(1, 1), kButtonShadow);
    canvas.fill(bar, kButtonHighlight);
    canvas.frame(bar, kWindowFrame);
}

// The pixels in which the thumb's left edge can stand: from the last column
// of the left arrow to the first of the right one.
struct Track {
    int left = 0;
    int width = 0;
    int thumbWidth = 0;

    // Must hold before travel() is used as a range, since travel() is negative when the thumb is
    // wider than the track.
    bool fitsThumb() const { return thumbWidth > 0 && width >= thumbWidth; }
    // The number of pixels the thumb's left edge can move; 0 when the thumb fills the track
    // exactly.
    int travel() const { return width - thumbWidth; }
};

int ArrowWidth(const Rect& rect)
{
    // Arrow boxes are as wide as the bar is high, unless the bar is too short for two of them;
    // then they share its width. The outer limit keeps a malformed rectangle from giving a
    // negative width.
    return std::max(0, std::min(rect.height(), rect.width() / 2));
}

Track TrackOf(const Rect& rect)
{
    const int arrow = ArrowWidth(rect);
    // The track reaches one column into each arrow box, so the thumb's frame shares a line with
    // the arrow's frame. A bar 100 wide and 16 high at x 0 has arrows of 16, a track from 15 with
    // width 70, and a travel of 54: the thumb's left edge stands from 15 to 69.
    return Track{rect.left + arrow - 1, rect.width() - 2 * arrow + 2, arrow};
}

enum class Pointing { Left, Right };

void PaintArrowBox(Canvas& canvas, const Rect& box, Pointing way, bool pressed, bool enabled)
{
    // A bar with no room for arrows gets boxes of width 0, for which no face can be worked out.
    if (box.empty())
        return;
    canvas.frame(box, kWindowFrame);
    const Rect face = Deflated(box, 1);
    if (pressed)
        PushedFace(canvas, face);
    else
        RaisedFace(canvas, face, 1);
    // A solid triangle, its point toward the end of the bar.
    const int shift = pressed ? 1 : 0;
    // The number of columns in the triangle, at least one. A face 14 high gives 4 columns, of
    // heights 1, 3, 5 and 7.
    const int reach = std::max(1, (face.height() + 2) / 4);
    const int middleY = face.top + (face.height() - 1) / 2 + shift;
    const int firstX = face.left + (face.width() - reach) / 2 + shift;
    const Pixel colour = enabled ? kWindowText : kGrayText;
    // Column i counts from the tip and extends i pixels above and below the middle; only the
    // direction in which x runs differs between the two arrows.
    for (int i = 0; i < reach; ++i) {
        const int x = way == Pointing::Left ? firstX + i : firstX + reach - 1 - i;
        canvas.fill(Rect{x, middleY - i, x + 1, middleY + i + 1}, colour);
    }
}

// Where the text of an edit field starts.
struct EditOrigin {
    Rect inside;  // within the border
    int x;
    int top;
};

constexpr int kEditMargin = 2;

EditOrigin EditOriginOf(const Rect& rect, const EditState& state, const Font& font)
{
    // Painting and caret placement both take their origin from here, so the caret stays in line
    // with the text with or without a border.
    const Rect inside = state.border ? Deflated(rect, kBorder) : rect;
    return EditOrigin{inside, inside.left + kEditMargin, inside.top + (inside.height() - font.height()) / 2};
}

std::string ShownEditText(const EditState& state)
{
    // The mask has one character for each char of the text, so caret and selection indices apply
    // to it unchanged. The result is a new string, which callers keep in a local while they hold
    // views into it.
    return state.passwordChar ? std::string(state.text.size(), state.passwordChar) : std::string(state.text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Dialog frame and caption

FrameParts DialogFrameParts(const Rect& window, bool caption, bool systemMenu)
{
    // Without a caption the client area is all that lies inside the frame, and the caption and
    // menu parts keep their default values.
    const Rect inner = Deflated(window, kDialogFrame);
    FrameParts parts;
    parts.client = inner;
    if (!caption)
        return parts;
    // The caption bar shares its top line with the frame's inner line.
    parts.caption = Rect{inner.left, inner.top, inner.right, inner.top + kCaptionHeight - 2 * kBorder};
    // The row or rows left between caption and client hold the dividing line that PaintDialogFrame
    // draws. Together they take kCaptionHeight - kBorder, the amount DialogWindowRect adds back.
    parts.client.top = parts.caption.bottom + kBorder;
    if (systemMenu)
        parts.systemMenu = Rect{parts.caption.left, parts.caption.top,
                                parts.caption.left + parts.caption.height(), parts.caption.bottom};
    return parts;
}

// The reverse of DialogFrameParts: the window returned here has exactly this client area when it
// is split with the same caption setting. A change to the rows counted in one has to be made in
// the other.
Rect DialogWindowRect(const Rect& client, bool caption)
{
    const int captionRows = caption ? kCaptionHeight - kBorder : 0;
    return Rect{client.left - kDialogFrame, client.top - kDialogFrame - captionRows, client.right + kDialogFrame,
                client.bottom + kDialogFrame};
}

void PaintDialogFrame(Surface& surface, const Region& clip, const Rect& window, std::string_view title, bool active,
                      bool caption, bool systemMenu, const Font& captionFont)
{
    Canvas canvas(surface, clip, window);
    const Pixel band = active ? kActiveCaption : kInactiveCaption;
    const Pixel titleColour = active ? kCaptionText : kInactiveCaptionText;
    // The frame is three nested rings: an outer line, a band in the caption colour, and an inner
    // line. The client area itself is not painted.
    canvas.frame(window, kWindowFrame);
    canvas.frame(Deflated(window, kBorder), band, kDialogFrame - 2 * kBorder);
    canvas.frame(Deflated(window, kDialogFrame - kBorder), kWindowFrame);

    const FrameParts parts = DialogFrameParts(window, caption, systemMenu);
    if (!caption)
        return;
    canvas.fill(parts.caption, band);
    canvas.fill(Rect{parts.caption.left, parts.caption.bottom, parts.caption.right, parts.caption.bottom + kBorder},
                kWindowFrame);
    Rect titleArea = parts.caption;
    if (systemMenu) {
        PaintSystemMenuBox(canvas, parts.systemMenu);
        canvas.fill(Rect{parts.systemMenu.right, parts.caption.top, parts.systemMenu.right + kBorder,
                         parts.caption.bottom},
                    kWindowFrame);
        // Moving the left edge centres the title in the space that remains beside the menu box,
        // and the title canvas keeps it off the box.
        titleArea.left = parts.systemMenu.right + kBorder;
    }
    // A title too long for the bar starts at its left and is cut at its right.
    Canvas titleCanvas(surface, canvas.region(), titleArea);
    const int width = captionFont.textWidth(title);
    // In an area 100 wide, a title of 60 starts 20 in; one of 140 would start at -20 and is held
    // at 0.
    const int x = titleArea.left + std::max(0, (titleArea.width() - width) / 2);
    titleCanvas.text(captionFont, x, titleArea.top + (titleArea.height() - captionFont.height()) / 2, title,
                     titleColour);
}

// ---------------------------------------------------------------------------
// Buttons

void PaintPushButton(Surface& surface, const Region& clip, const Rect& rect, std::string_view label,
                     const ButtonState& state, const Font& font, Pixel background)
{
    // The caller gives the colour behind the button because the corner pixels belong to its
    // rectangle but not to its outline.
    Canvas canvas(surface, clip, rect);
    const int border = state.isDefault ? 2 : 1;
    // The outline leaves out the four corner pixels, which rounds the corners.
    canvas.fill(Rect{rect.left, rect.top, rect.left + 1, rect.top + 1}, background);
    canvas.fill(Rect{rect.right - 1, rect.top, rect.right, rect.top + 1}, background);
    canvas.fill(Rect{rect.left, rect.bottom - 1, rect.left + 1, rect.bottom}, background);
    canvas.fill(Rect{rect.right - 1, rect.bottom - 1, rect.right, rect.bottom}, background);
    canvas.fill(Rect{rect.left + 1, rect.top, rect.right - 1, rect.top + 1}, kWindowFrame);
    canvas.fill(Rect{rect.left + 1, rect.bottom - 1, rect.right - 1, rect.bottom}, kWindowFrame);
    canvas.fill(Rect{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, kWindowFrame);
    canvas.fill(Rect{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}, kWindowFrame);
    if (state.isDefault)
        canvas.frame(Deflated(rect, 1), kWindowFrame);

    // A default button has a second line inside the first, so its face starts one pixel further in
    // on each side.
    const Rect face = Deflated(rect, border);
    if (state.pressed)
        PushedFace(canvas, face);
    else
        RaisedFace(canvas, face, 2);

    // The label sits on the face; pressing moves it down and right with the face.
    const int shift = state.pressed ? 1 : 0;
    // One pixel is left for the highlight and two for the shadow. A face of {0, 0, 60, 20} gives a
    // label area of {1, 1, 58, 18}, or {2, 2, 59, 19} when pressed.
    const Rect labelArea = Rect{face.left + 1, face.top + 1, face.right - 2, face.bottom - 2}.translated(shift, shift);
    const Pixel colour = state.enabled ? kButtonText : kGrayText;
    const Rect text = CentredLabel(canvas, labelArea, label, colour, font);
    if (state.focused)
        FocusAroundLabel(canvas, text, Deflated(face, 1));
}

// The square stands at the left edge, centred vertically. Painting takes it from here, so a caller
// that asks for it gets the place where it is drawn.
Rect CheckBoxSquare(const Rect& rect)
{
    const int top = rect.top + (rect.height() - kCheckBoxSize) / 2;
    return Rect{rect.left, top, rect.left + kCheckBoxSize, top + kCheckBoxSize};
}

void PaintCheckBox(Surface& surface, const Region& clip, const Rect& rect, std::string_view label,
                   const CheckBoxState& state, const Font& font, Pixel background)
{
    Canvas canvas(surface, clip, rect);
    // The whole rectangle is cleared first, which removes an earlier label and focus outline; the
    // outline must not be inverted over old dots.
    canvas.fill(rect, background);

    const Rect square = CheckBoxSquare(rect);
    const int thickness = state.pressed ? 2 : 1;
    canvas.fill(square, kWindow);
    canvas.frame(square, kWindowFrame, thickness);
    if (state.checked) {
        // An X from corner to corner inside the frame.
        const Rect inside = Deflated(square, thickness);
        // The inside is square, so counting over its width also covers its height. Each step draws
        // one pixel of either diagonal in row i, and a pressed box has a smaller X because its
        // frame is thicker.
        for (int i = 0; i < inside.width(); ++i) {
            canvas.pixel(inside.left + i, inside.top + i, kWindowText);
            canvas.pixel(inside.right - 1 - i, inside.top + i, kWindowText);
        }
    }

    const Rect labelArea{square.right + kCheckBoxGap, rect.top, rect.right, rect.bottom};
    const Rect text = LeftLabel(canvas, labelArea, label, state.enabled ? kWindowText : kGrayText, font);
    // These bounds start at the square, not at the label, so the two extra pixels on the left can
    // fall into the gap.
    if (state.focused)
        FocusAroundLabel(canvas, text, Rect{square.right, rect.top, rect.right, rect.bottom});
}

void PaintGroupBox(Surface& surface, const Region& clip, const Rect& rect, std::string_view label, bool enabled,
                   const Font& font, Pixel background)
{
    // The inside of the box is left unpainted, so the background reaches no further than the
    // label's own patch.
    Canvas canvas(surface, clip, rect);
    // The top edge runs through the middle of the label's line.
    canvas.frame(Rect{rect.left, rect.top + font.height() / 2, rect.right, rect.bottom}, kWindowFrame);

    // An empty label returns early and leaves the top edge unbroken.
    const TextLayout layout = LayOutText(font, label, rect.width(), TextFormat{TextAlign::Left, false, true});
    if (layout.lines.empty() || layout.lines.front().width == 0)
        return;
    const int x = rect.left + font.averageCharWidth();
    // The patch interrupts the top edge behind the label, so it must come after the frame and
    // before the text. The label starts one average character in from the corner.
    canvas.fill(Rect{x, rect.top, x + layout.lines.front().width, rect.top + font.height()}, background);
    DrawLayout(canvas, layout, x, rect.top, enabled ? kWindowText : kGrayText, font);
}

// ---------------------------------------------------------------------------
// Static controls

void PaintStaticText(Surface& surface, const Region& clip, const Rect& rect, std::string_view text,
                     const TextFormat& format, bool enabled, const Font& font, Pixel background)
{
    Canvas canvas(surface, clip, rect);
    canvas.fill(rect, background);
    const TextLayout layout = LayOutText(font, text, rect.width(), format);
    DrawLayout(canvas, layout, rect.left, rect.top, enabled ? kWindowText : kGrayText, font);
}

void PaintBlackRect(Surface& surface, const Region& clip, const Rect& rect)
{
    Canvas canvas(surface, clip, rect);
    canvas.fill(rect, kWindowFrame);
}

// ---------------------------------------------------------------------------
// Edit field

Rect EditCaretRect(const Rect& rect, const EditState& state, const Font& font)
{
    const EditOrigin origin = EditOriginOf(rect, state, font);
    const std::string shown = ShownEditText(state);
    // A negative caret counts as 0 and one past the end as the end, so substr never gets a start
    // or length outside the text.
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(std::max(state.caret, 0)), shown.size());
    // The caret stands where the text before it ends, measured on the shown characters: with a
    // password character, the width of the mask counts and not that of the real text.
    const int x = origin.x + font.textWidth(std::string_view(shown).substr(0, before));
    return Rect{x, origin.top, x + 1, origin.top + font.height()};
}

void PaintEdit(Surface& surface, const Region& clip, const Rect& rect, const EditState& state, const Font& font)
{
    Canvas canvas(surface, clip, rect);
    const EditOrigin origin = EditOriginOf(rect, state, font);
    if (state.border)
        canvas.frame(rect, kWindowFrame);
    // Clearing the inside removes the previous text, selection and caret before the new ones are
    // drawn.
    canvas.fill(origin.inside, kWindow);

    const std::string shown = ShownEditText(state);
    const std::string_view view = shown;
    const auto clampIndex = [&](int i) { return static_cast<std::size_t>(std::clamp<int>(i, 0, static_cast<int>(view.size()))); };
    // The selection may have been made in either direction. On a text of 5 characters, a start of
    // 9 and an end of 2 give from 2 to 5. Clamping keeps the order, so to - from is never
    // negative.
    const std::size_t from = clampIndex(std::min(state.selectionStart, state.selectionEnd));
    const std::size_t to = clampIndex(std::max(state.selectionStart, state.selectionEnd));

    // Three runs: before, inside and after the selection.
    Canvas text(surface, canvas.region(), origin.inside);
    const Pixel colour = state.enabled ? kWindowText : kGrayText;
    // Each run starts where the measured width of the one before it ends. With no selection both
    // edges are equal, the highlight has width 0 and the middle run is empty.
    const int selectionLeft = origin.x + font.textWidth(view.substr(0, from));
    const int selectionRight = selectionLeft + font.textWidth(view.substr(from, to - from));
    text.text(font, origin.x, origin.top, view.substr(0, from), colour);
    text.fill(Rect{selectionLeft, origin.top, selectionRight, origin.top + font.height()}, kHighlight);
    text.text(font, selectionLeft, origin.top, view.substr(from, to - from), kHighlightText);
    text.text(font, selectionRight, origin.top, view.substr(to), colour);

    // A negative caret means that none is shown. Inverting comes last so that the caret stands out
    // against text and highlight alike, and the text canvas cuts it at the border.
    if (state.caret >= 0)
        text.invert(EditCaretRect(rect, state, font));
}

// ---------------------------------------------------------------------------
// Horizontal scroll bar

ScrollBarParts ScrollBarLayout(const Rect& rect, int pos, int min, int max, bool enabled)
{
    const int arrow = ArrowWidth(rect);
    ScrollBarParts parts;
    parts.leftArrow = Rect{rect.left, rect.top, rect.left + arrow, rect.bottom};
    parts.rightArrow = Rect{rect.right - arrow, rect.top, rect.right, rect.bottom};
    parts.shaft = Rect{rect.left + arrow, rect.top, rect.right - arrow, rect.bottom};
    const Track track = TrackOf(rect);
    // A disabled bar, a range without a second position and a track too small for the thumb all
    // leave the thumb empty, which hit testing and painting take as no thumb. It also keeps range
    // above 0 for the division below.
    if (!enabled || max <= min || !track.fitsThumb())
        return parts;
    // Rounded to the nearest pixel, as ScrollBarPositionAt rounds back, so the two agree.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    // Adding half the divisor rounds to nearest. With a travel of 54, a range of 0 to 100 and pos
    // 50, (2 * 50 * 54 + 100) / 200 is 27. The 64-bit type is needed because max - min and its
    // products can exceed an int.
    const std::int64_t offset =
        (2 * (static_cast<std::int64_t>(std::clamp(pos, min, max)) - min) * track.travel() + range) / (2 * range);
    const int left = track.left + static_cast<int>(offset);
    parts.thumb = Rect{left, rect.top, left + track.thumbWidth, rect.bottom};
    return parts;
}

ScrollPart ScrollBarHit(const ScrollBarParts& parts, int x, int y)
{
    // The order matters: at either end of its travel the thumb covers one column of an arrow box,
    // and that column counts as the arrow.
    if (parts.leftArrow.contains(x, y))
        return ScrollPart::LeftArrow;
    if (parts.rightArrow.contains(x, y))
        return ScrollPart::RightArrow;
    if (parts.thumb.contains(x, y))
        return ScrollPart::Thumb;
    if (!parts.shaft.contains(x, y) || parts.thumb.empty())
        return ScrollPart::None;
    // Arrows and thumb are already ruled out, so a point in the shaft lies on one side of the
    // thumb or the other.
    return x < parts.thumb.left ? ScrollPart::PageLeft : ScrollPart::PageRight;
}

int ScrollBarPositionAt(const Rect& rect, int min, int max, int thumbLeft)
{
    const Track track = TrackOf(rect);
    // A thumb without room to move has only one position, and returning here avoids dividing by a
    // travel of 0.
    if (max <= min || !track.fitsThumb() || track.travel() == 0)
        return min;
    // Dragging beyond either end holds at that end, so the result stays between min and max.
    const std::int64_t offset = std::clamp(thumbLeft - track.left, 0, track.travel());
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    // Half the travel is added to round to nearest. With a travel of 54 and a range of 100, offset
    // 27 gives (2700 + 27) / 54 = 50, and offset 54 gives 100.
    return min + static_cast<int>((offset * range + track.travel() / 2) / track.travel());
}

void PaintScrollBar(Surface& surface, const Region& clip, const Rect& rect, int pos, int min, int max,
                    ScrollPart pressed, bool enabled)
{
    Canvas canvas(surface, clip, rect);
    const ScrollBarParts parts = ScrollBarLayout(rect, pos, min, max, enabled);
    const Rect& shaft = parts.shaft;
    canvas.fill(shaft, kScrollBar);
    canvas.fill(Rect{shaft.left, rect.top, shaft.right, rect.top + kBorder}, kWindowFrame);
    canvas.fill(Rect{shaft.left, rect.bottom - kBorder, shaft.right, rect.bottom}, kWindowFrame);

    PaintArrowBox(canvas, parts.leftArrow, Pointing::Left, pressed == ScrollPart::LeftArrow, enabled);
    PaintArrowBox(canvas, parts.rightArrow, Pointing::Right, pressed == ScrollPart::RightArrow, enabled);
    // Without a thumb there are no page areas, so nothing is inverted either.
    if (parts.thumb.empty())
        return;

    // The part of the shaft held down shows inverted.
    const int innerTop = rect.top + kBorder;
    const int innerBottom = rect.bottom - kBorder;
    if (pressed == ScrollPart::PageLeft)
        canvas.invert(Rect{shaft.left, innerTop, parts.thumb.left, innerBottom});
    if (pressed == ScrollPart::PageRight)
        canvas.invert(Rect{parts.thumb.right, innerTop, shaft.right, innerBottom});

    // The thumb is drawn after the arrows because at the ends it shares a column with them.
    canvas.frame(parts.thumb, kWindowFrame);
    RaisedFace(canvas, Deflated(parts.thumb, 1), 1);
}

// ---------------------------------------------------------------------------
// Focus and icons

void DrawFocusRect(Surface& surface, const Region& clip, const Rect& rect)
{
    if (rect.empty())
        return;
    Canvas canvas(surface, clip, rect);
    // Each pixel of the outline once, so that the corners too come back on a second call.
    const auto dot = [&](int x, int y) {
        // The pattern depends on surface coordinates, not on the rectangle's corner. For {0, 0, 4,
        // 3} the dots are (0, 0), (2, 0), (0, 2), (2, 2) and (3, 1).
        if (((x + y) & 1) == 0)
            canvas.invert(Rect{x, y, x + 1, y + 1});
    };
    const int lastX = rect.right - 1;
    const int lastY = rect.bottom - 1;
    for (int x = rect.left; x <= lastX; ++x) {
        dot(x, rect.top);
        // In a rectangle one row high, top and bottom are the same row, and a second inversion
        // would erase the first.
        if (lastY != rect.top)
            dot(x, lastY);
    }
    // The sides leave out the first and last rows, whose corner pixels the loop above has already
    // handled.
    for (int y = rect.top + 1; y < lastY; ++y) {
        dot(rect.left, y);
        if (lastX != rect.left)
            dot(lastX, y);
    }
}

void PaintIcon(Surface& surface, const Region& clip, int x, int y, const IconImage& icon)
{
    // Only the size common to image and mask is drawn, so neither is read outside its bounds.
    const int width = std::min(icon.image.width(), icon.mask.width());
    const int height = std::min(icon.image.height(), icon.mask.height());
    const Rect box{x, y, x + width, y + height};
    Canvas canvas(surface, clip, box);
    canvas.change(box, [&](int px, int py, Pixel screen) {
        // The mask is ANDed with the screen and the image XORed onto the result. Mask 0 shows the
        // image pixel as it is; mask 0xFFFFFF with image 0 keeps the screen, and with image
        // 0xFFFFFF inverts it.
        return ((screen & icon.mask.pixel(px - x, py - y)) ^ icon.image.pixel(px - x, py - y)) & 0xFFFFFFu;
    });
}

// ---------------------------------------------------------------------------
// Popup menus

namespace {

constexpr int kMenuTextLeft = 14;    // room for a check mark before the text
constexpr int kMenuTextRight = 14;   // after the text or the shortcut
constexpr int kMenuShortcutGap = 16; // between the longest text and the shortcut column
constexpr int kMenuItemPadding = 2;  // above and below an item's text
constexpr int kMenuSeparator = 8;    // the height of a separator band, its line in the middle
constexpr int kMenuShadow = 2;

// Measuring and drawing menu text both go through this one format, so the widths that size the
// menu are those of the text drawn.
TextLayout MenuText(const Font& font, std::string_view text)
{
    return LayOutText(font, text, 0x7FFF, TextFormat{TextAlign::Left, false, true});
}

int TextWidth(const TextLayout& layout) { return layout.lines.empty() ? 0 : layout.lines.front().width; }

}  // namespace

MenuLayout LayOutMenu(std::span<const MenuItem> items, int x, int y, const Font& font)
{
    int textWidth = 0;
    int shortcutWidth = 0;
    for (const MenuItem& item : items) {
        // All bands share one width, so every item has to be measured before the first rectangle
        // can be made.
        textWidth = std::max(textWidth, TextWidth(MenuText(font, item.text)));
        shortcutWidth = std::max(shortcutWidth, font.textWidth(item.shortcut));
    }
    // The gap and the shortcut column count only when some item has a shortcut. Text of 60 and
    // shortcuts of 30 give 14 + 60 + 16 + 30 + 14 = 134; without shortcuts it is 88.
    const int inner = kMenuTextLeft + textWidth + (shortcutWidth ? kMenuShortcutGap + shortcutWidth : 0) +
                      kMenuTextRight;
    MenuLayout layout;
    int top = y + kBorder;
    for (const MenuItem& item : items) {
        const int height = item.separator ? kMenuSeparator : font.height() + 2 * kMenuItemPadding;
        // Separators get a rectangle too, so that index i means the same item in the layout and in
        // items.
        layout.items.push_back(Rect{x + kBorder, top, x + kBorder + inner, top + height});
        top += height;
    }
    // The outer rectangle includes the shadow on the right and bottom, which PaintMenu takes off
    // again to find the menu proper.
    layout.rect = Rect{x, y, x + inner + 2 * kBorder + kMenuShadow, top + kBorder + kMenuShadow};
    return layout;
}

// Gives the index of the item at a point, or -1 on a separator, the border, the shadow or outside.
// A grayed item still returns its index, so the caller has to check for that.
int MenuItemAt(const MenuLayout& layout, std::span<const MenuItem> items, int x, int y)
{
    for (std::size_t i = 0; i < layout.items.size() && i < items.size(); ++i)
        if (layout.items[i].contains(x, y))
            return items[i].separator ? -1 : static_cast<int>(i);
    return -1;
}

// The layout must come from LayOutMenu with the same items and font, since the shortcut column is
// worked out again here from the texts.
void PaintMenu(Surface& surface, const Region& clip, const MenuLayout& layout, std::span<const MenuItem> items,
               int selected, const Font& font)
{
    Canvas canvas(surface, clip, layout.rect);
    const Rect& r = layout.rect;
    const Rect menu{r.left, r.top, r.right - kMenuShadow, r.bottom - kMenuShadow};
    canvas.fill(menu, kWindow);
    canvas.frame(menu, kWindowFrame);
    // The shadow starts below and right of the corners, as if the light came from the top left.
    canvas.fill(Rect{menu.right, r.top + kMenuShadow, r.right, r.bottom}, kButtonShadow);
    // This strip stops at the menu's right edge because the one before it already covers the
    // corner. The ends of the shadow at the top right and bottom left stay unpainted and show what
    // was there.
    canvas.fill(Rect{r.left + kMenuShadow, menu.bottom, menu.right, r.bottom}, kButtonShadow);
    int shortcutLeft = 0;
    for (const MenuItem& item : items)
        shortcutLeft = std::max(shortcutLeft, TextWidth(MenuText(font, item.text)));
    for (std::size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = items[i];
        const Rect& band = layout.items[i];
        if (item.separator) {
            const int middle = band.top + band.height() / 2;
            canvas.fill(Rect{band.left, middle, band.right, middle + 1}, kWindowFrame);
            continue;
        }
        // A selected index of -1 matches no item, and a separator never gets here, so it cannot be
        // lit.
        const bool lit = static_cast<int>(i) == selected;
        if (lit)
            canvas.fill(band, kHighlight);
        // Gray wins over the highlight colour: a selected grayed item has a lit band but keeps its
        // gray text.
        const Pixel colour = item.grayed ? kGrayText : lit ? kHighlightText : kWindowText;
        const int top = band.top + kMenuItemPadding;
        DrawLayout(canvas, MenuText(font, item.text), band.left + kMenuTextLeft, top, colour, font);
        if (!item.shortcut.empty())
            canvas.text(font, band.left + kMenuTextLeft + shortcutLeft + kMenuShortcutGap, top, item.shortcut, colour);
    }
}

void PaintText(Surface& surface, const Region& clip, const TextLayout& layout, int left, int top, Pixel colour,
               const Font& font)
{
    // There is no rectangle of its own to keep to here, so the text is limited only by the clip
    // and the surface.
    Canvas canvas(surface, clip, surface.bounds());
    DrawLayout(canvas, layout, left, top, colour, font);
}

}  // namespace gdi::look
