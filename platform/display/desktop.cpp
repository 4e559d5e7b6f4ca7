/*
 * Makes the desktop picture in memory, either by drawing one from rectangles and a tiny built-in
 * font or by fitting a PNG to the wanted size. DefaultDesktop fills the surface and passes a
 * Painter down through the window, menu bar and icon functions, which narrow its clip with
 * within() as they go deeper. Later drawing covers earlier drawing, so frames and backgrounds come
 * before their contents. Rectangles leave out their right and bottom edges throughout.
 * LoadDesktopPicture uses none of this drawing code and copies rows of pixels instead.
 */
#include "desktop.h"

#include "png.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

namespace display {

namespace {

using gdi::MakePixel;
using gdi::Pixel;
using gdi::Rect;

constexpr Pixel kBlack = MakePixel(0, 0, 0);
constexpr Pixel kWhite = MakePixel(255, 255, 255);
constexpr Pixel kGrey = MakePixel(192, 192, 192);
constexpr Pixel kDarkGrey = MakePixel(128, 128, 128);
constexpr Pixel kNavy = MakePixel(0, 0, 128);
constexpr Pixel kTeal = MakePixel(0, 128, 128);
constexpr Pixel kRed = MakePixel(255, 0, 0);
constexpr Pixel kGreen = MakePixel(0, 128, 0);
constexpr Pixel kLime = MakePixel(0, 255, 0);
constexpr Pixel kBlue = MakePixel(0, 0, 255);
constexpr Pixel kYellow = MakePixel(255, 255, 0);
constexpr Pixel kOlive = MakePixel(128, 128, 0);
constexpr Pixel kBrown = MakePixel(128, 64, 0);

// Sizes as Windows 3.1 has them at 640 x 480; they stay the same at any resolution.
constexpr int kBarHeight = 18;   // a caption, a menu bar, a caption button
// One black pixel, three grey, one black. DrawWindow draws the inner line at kBorder - 1 and
// starts the content at kBorder.
constexpr int kBorder = 5;       // a sizable frame: black line, grey band, black line
// Used to centre a picture and to place its title. The patches have fixed coordinates, so changing
// this does not resize the icons.
constexpr int kIconSize = 32;
// A title line of 12 letters, such as APPLICATIONS, is 71 pixels wide and still fits a cell; 13
// letters would take 77 and run into the neighbours.
constexpr int kIconCell = 76;    // icon spacing across
// A picture with two title lines takes 32 + 3 + 7 + 2 + 7 = 51 pixels, which leaves 13 between
// rows.
constexpr int kIconRow = 64;     // and down, with room for a two-line title

// ---------------------------------------------------------------------------
// Lettering: 5 x 7 capitals, only those that the desktop's words need.

constexpr int kGlyphHeight = 7;
// Five columns of the letter and one blank column after it.
constexpr int kAdvance = 6;

struct Glyph {
    char ch;
    std::array<std::string_view, kGlyphHeight> rows;
};

// There is no J, K, Q, X, Y or Z and no lower case. A new title that uses one of them needs a
// glyph here and a larger array size, or the letter shows as a gap.
constexpr std::array<Glyph, 21> kGlyphs{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for a character
// without a glyph, such as the space.
const Glyph* FindGlyph(char ch)
{
    auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(), [ch](const Glyph& g) { return g.ch == ch; });
    return glyph == kGlyphs.end() ? nullptr : &*glyph;
}

// The blank column after the last letter does not count: "MAIN" is 4 * 6 - 1 = 23 wide. Empty text
// is handled apart because the formula would give -1.
int TextWidth(std::string_view text) { return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance - 1; }

Rect Inset(const Rect& r, int by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Drawing that stays inside a clip rectangle, itself inside the surface.
class Painter {
public:
    // Clipping to the surface's bounds here is what keeps fill and plot from writing outside it,
    // whatever area a caller passes. The surface is held by reference and must outlive the
    // painter.
    Painter(gdi::Surface& surface, const Rect& clip) : surface_(surface), clip_(clip.intersected(surface.bounds())) {}

    // The new clip is the overlap of both areas, so a nested painter can never draw where its
    // parent could not.
    Painter within(const Rect& area) const { return Painter(surface_, clip_.intersected(area)); }

    void fill(const Rect& area, Pixel colour) const
    {
        Rect r = area.intersected(clip_);
        if (!r.empty())
            surface_.fill(r, colour);
    }

    // A one-pixel line just inside the edges of area.
    void frame(const Rect& a, Pixel colour) const
    {
        fill(Rect{a.left, a.top, a.right, a.top + 1}, colour);
        fill(Rect{a.left, a.bottom - 1, a.right, a.bottom}, colour);
        fill(Rect{a.left, a.top, a.left + 1, a.bottom}, colour);
        fill(Rect{a.right - 1, a.top, a.right, a.bottom}, colour);
    }

    // Text from (x, y) at its top left; characters without a glyph leave a gap.
    void text(int x, int y, std::string_view text, Pixel colour) const
    {
        for (char ch : text) {
            // A missing glyph skips the drawing but not the advance below, which is how a space
            // gets its width.
            if (const Glyph* glyph = FindGlyph(ch))
                for (int row = 0; row < kGlyphHeight; ++row)
                    for (std::size_t column = 0; column < glyph->rows[row].size(); ++column)
                        if (glyph->rows[row][column] == '#')
                            plot(x + static_cast<int>(column), y + row, colour);
            x += kAdvance;
        }
    }

    void centredText(int centreX, int y, std::string_view text, Pixel colour) const
    {
        // The parameter hides the method of the same name, hence this->.
        this->text(centreX - TextWidth(text) / 2, y, text, colour);
    }

private:
    void plot(int x, int y, Pixel colour) const
    {
        if (clip_.contains(x, y))
            surface_.setPixel(x, y, colour);
    }

    gdi::Surface& surface_;
    Rect clip_;
};

// ---------------------------------------------------------------------------
// Icons: 32 x 32 pictures made of filled rectangles, laid down in order.

struct Patch {
    Rect area;  // from the icon's top left
    Pixel colour;
};

// In the icon tables a black rectangle followed by one a pixel smaller on each side leaves a black
// outline, so the order of the entries matters.
constexpr Patch kGroupIcon[] = {
    {{2, 4, 30, 28}, kBlack},  {{3, 5, 29, 27}, kWhite},   {{3, 5, 29, 9}, kNavy},
    {{6, 12, 13, 17}, kRed},   {{17, 12, 24, 17}, kLime},  {{6, 20, 13, 25}, kYellow},
    {{17, 20, 24, 25}, kBlue},
};

constexpr Patch kFileManagerIcon[] = {
    {{6, 3, 26, 29}, kBlack},    {{7, 4, 25, 28}, kOlive},  {{9, 6, 23, 15}, kBlack},
    {{10, 7, 22, 14}, kYellow},  {{14, 10, 18, 11}, kBlack}, {{9, 17, 23, 26}, kBlack},
    {{10, 18, 22, 25}, kYellow}, {{14, 21, 18, 22}, kBlack},
};

constexpr Patch kControlPanelIcon[] = {
    {{3, 6, 29, 26}, kBlack},    {{4, 7, 28, 25}, kGrey},   {{9, 9, 10, 23}, kBlack},
    {{16, 9, 17, 23}, kBlack},   {{23, 9, 24, 23}, kBlack}, {{7, 12, 12, 15}, kRed},
    {{14, 17, 19, 20}, kGreen},  {{21, 10, 26, 13}, kBlue},
};

constexpr Patch kPrintManagerIcon[] = {
    {{9, 2, 23, 14}, kBlack},   {{10, 3, 22, 14}, kWhite},   {{3, 13, 29, 26}, kBlack},
    {{4, 14, 28, 25}, kGrey},   {{8, 17, 24, 18}, kBlack},   {{24, 21, 26, 23}, kLime},
};

constexpr Patch kClipboardIcon[] = {
    {{6, 4, 26, 30}, kBlack},      {{7, 5, 25, 29}, kBrown},      {{9, 8, 23, 27}, kWhite},
    {{11, 12, 21, 13}, kDarkGrey}, {{11, 16, 21, 17}, kDarkGrey}, {{11, 20, 18, 21}, kDarkGrey},
    {{12, 2, 20, 7}, kBlack},      {{13, 3, 19, 6}, kGrey},
};

constexpr Patch kDosPromptIcon[] = {
    {{3, 4, 29, 24}, kBlack},  {{4, 5, 28, 23}, kGrey},  {{6, 7, 26, 20}, kBlack},
    {{8, 16, 12, 18}, kWhite}, {{12, 24, 20, 27}, kBlack}, {{8, 27, 24, 29}, kBlack},
};

// Holds views only; the title and the patches must be static data, as they are in kMainGroup.
struct Program {
    std::string_view title;
    std::span<const Patch> icon;
};

constexpr Program kMainGroup[] = {
    {"FILE MANAGER", kFileManagerIcon}, {"CONTROL PANEL", kControlPanelIcon},
    {"PRINT MANAGER", kPrintManagerIcon}, {"CLIPBOARD", kClipboardIcon},
    {"DOS PROMPT", kDosPromptIcon},
};

constexpr std::string_view kClosedGroups[] = {"ACCESSORIES", "GAMES", "STARTUP", "APPLICATIONS"};

// An icon with its title below, one word a line, centred on centreX.
void DrawIcon(const Painter& p, int centreX, int top, std::span<const Patch> icon, std::string_view title)
{
    const int left = centreX - kIconSize / 2;
    for (const Patch& patch : icon)
        p.fill(patch.area.translated(left, top), patch.colour);
    int y = top + kIconSize + 3;
    // Splits the title at spaces. "FILE MANAGER" has 12 characters: the first pass takes 0 to 4
    // and the second 5 to 12, then start is 13 and the loop ends. When find meets no further space
    // it returns npos, which min turns into the title's end.
    for (std::size_t start = 0; start <= title.size(); y += kGlyphHeight + 2) {
        std::size_t end = std::min(title.find(' ', start), title.size());
        p.centredText(centreX, y, title.substr(start, end - start), kBlack);
        start = end + 1;
    }
}

// ---------------------------------------------------------------------------
// Windows

// A raised grey button face.
void DrawButtonFace(const Painter& p, const Rect& r)
{
    p.fill(r, kGrey);
    p.fill(Rect{r.left, r.top, r.right, r.top + 1}, kWhite);
    p.fill(Rect{r.left, r.top, r.left + 1, r.bottom}, kWhite);
    // The dark edges come after the white ones, so they own the bottom left and top right corners.
    p.fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, kDarkGrey);
    p.fill(Rect{r.right - 1, r.top, r.right, r.bottom}, kDarkGrey);
}

// A small black triangle in the middle of box, pointing down or up.
void DrawArrow(const Painter& p, const Rect& box, bool down)
{
    const int centre = (box.left + box.right) / 2;
    const int top = (box.top + box.bottom) / 2 - 2;
    for (int i = 0; i < 4; ++i) {
        // The rows are 2 * half + 1 pixels wide: 7, 5, 3, 1 pointing down, and 1, 3, 5, 7 pointing
        // up.
        const int half = down ? 3 - i : i;
        p.fill(Rect{centre - half, top + i, centre + half + 1, top + i + 1}, kBlack);
    }
}

// A sizable window: frame, caption with its title, control-menu box and the
// minimize and maximize buttons. Returns the area below the caption.
Rect DrawWindow(const Painter& outside, const Rect& outer, std::string_view title, bool active)
{
    const Painter p = outside.within(outer);
    p.frame(outer, kBlack);
    // This greys the whole inside, the area below the caption included, so callers paint their own
    // background over the returned rectangle.
    p.fill(Inset(outer, 1), kGrey);
    p.frame(Inset(outer, kBorder - 1), kBlack);

    const Rect content = Inset(outer, kBorder);
    const Rect caption{content.left, content.top, content.right, content.top + kBarHeight};
    p.fill(caption, active ? kNavy : kWhite);
    p.fill(Rect{content.left, caption.bottom, content.right, caption.bottom + 1}, kBlack);

    const Rect menuBox{caption.left, caption.top, caption.left + kBarHeight, caption.bottom};
    // A bar of 12 x 3 pixels in the 18 x 18 box; the white fill below leaves it a one-pixel black
    // outline.
    const Rect bar{menuBox.left + 3, menuBox.top + 7, menuBox.right - 3, menuBox.top + 10};
    p.fill(menuBox, kGrey);
    p.fill(Rect{menuBox.right, caption.top, menuBox.right + 1, caption.bottom}, kBlack);
    p.fill(bar, kBlack);
    p.fill(Inset(bar, 1), kWhite);

    const Rect maximize{caption.right - kBarHeight, caption.top, caption.right, caption.bottom};
    // The extra pixel leaves a column between the two buttons for the black line that the loop
    // draws to the left of each.
    const Rect minimize = maximize.translated(-kBarHeight - 1, 0);
    for (const Rect& button : {minimize, maximize}) {
        p.fill(Rect{button.left - 1, caption.top, button.left, caption.bottom}, kBlack);
        DrawButtonFace(p, button);
        DrawArrow(p, button, button == minimize);
    }

    // The title is centred, or starts at the left when it does not fit.
    const Rect titleArea{menuBox.right + 1, caption.top, minimize.left - 1, caption.bottom};
    // For a title that is too wide the centred position falls left of the area, so max picks the
    // left edge plus 2. The clip to titleArea then cuts the end off before it reaches the buttons.
    const int titleLeft = std::max(titleArea.left + 2, (titleArea.left + titleArea.right - TextWidth(title)) / 2);
    p.within(titleArea).text(titleLeft, caption.top + (kBarHeight - kGlyphHeight) / 2, title,
                             active ? kWhite : kBlack);
    // Skips the black line under the caption.
    return Rect{content.left, caption.bottom + 1, content.right, content.bottom};
}

void DrawMenuBar(const Painter& p, const Rect& bar)
{
    p.fill(bar, kWhite);
    int x = bar.left + 7;
    for (std::string_view item : {"FILE", "OPTIONS", "WINDOW", "HELP"}) {
        p.text(x, bar.top + (kBarHeight - kGlyphHeight) / 2, item, kBlack);
        x += TextWidth(item) + 13;
    }
    // Drawn on the row just below bar, so whatever follows must start at bar.bottom + 1, as client
    // does in DrawProgramManager.
    p.fill(Rect{bar.left, bar.bottom, bar.right, bar.bottom + 1}, kBlack);
}

// Icons in rows across area, as many to a row as fit.
void DrawIconGrid(const Painter& p, const Rect& area, std::span<const Program> programs)
{
    // At least one column, since an area narrower than a cell would otherwise give 0 and a
    // division by zero below. A width of 277 gives 3 columns, which puts the five programs of the
    // Main group in rows of three and two.
    const int columns = std::max(1, area.width() / kIconCell);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        DrawIcon(p, area.left + column * kIconCell + kIconCell / 2, area.top + 6 + row * kIconRow, programs[i].icon,
                 programs[i].title);
    }
}

// Program Manager: its Main group open, the other groups as icons below it.
void DrawProgramManager(const Painter& desktop, const Rect& outer)
{
    const Rect below = DrawWindow(desktop, outer, "PROGRAM MANAGER", true);
    const Painter p = desktop.within(below);
    DrawMenuBar(p, Rect{below.left, below.top, below.right, below.top + kBarHeight});
    const Rect client{below.left, below.top + kBarHeight + 1, below.right, below.bottom};
    const Painter inside = p.within(client);
    inside.fill(client, kWhite);

    // Leaves a quarter of the width free on the right and a row of kIconRow pixels plus a margin
    // of 6 at the bottom for the closed groups. At 640 x 480 client is {45, 73, 435, 325} and this
    // becomes {51, 79, 338, 255}.
    const Rect mainGroup{client.left + 6, client.top + 6, client.right - client.width() / 4,
                         client.bottom - kIconRow - 6};
    const Rect mainClient = DrawWindow(inside, mainGroup, "MAIN", false);
    const Painter groupInside = inside.within(mainClient);
    groupInside.fill(mainClient, kWhite);
    DrawIconGrid(groupInside, mainClient, kMainGroup);

    // With client.bottom at 325 the icons start at 263, eight pixels below the Main group's frame.
    const int iconTop = client.bottom - kIconRow + 2;
    for (std::size_t i = 0; i < std::size(kClosedGroups); ++i)
        DrawIcon(inside, client.left + 8 + static_cast<int>(i) * kIconCell + kIconCell / 2, iconTop, kGroupIcon,
                 kClosedGroups[i]);
}

}  // namespace

gdi::Surface DefaultDesktop(int width, int height)
{
    gdi::Surface desktop(width, height, kTeal);
    const Painter p(desktop, desktop.bounds());
    // One sixteenth in from the top left and five eighths of the size: {40, 30, 440, 330} at 640 x
    // 480. Multiplying before dividing keeps the integer result from losing more than the last
    // fraction.
    const Rect programManager{width / 16, height / 16, width / 16 + width * 5 / 8, height / 16 + height * 5 / 8};
    DrawProgramManager(p, programManager);
    return desktop;
}

std::optional<gdi::Surface> LoadDesktopPicture(const std::string& path, int width, int height, std::string& error)
{
    // On failure the caller gets nothing, not the drawn desktop; choosing a fallback is left to
    // it.
    std::optional<gdi::Surface> picture = ReadPngPart(path, width, height, error);
    if (!picture)
        return std::nullopt;
    gdi::Surface desktop(width, height, kBlack);
    // The smaller of both sizes keeps the row copies inside source and target; what the picture
    // does not reach stays black from the constructor's fill.
    const int columns = std::min(desktop.width(), picture->width());
    const int rows = std::min(desktop.height(), picture->height());
    for (int y = 0; y < rows; ++y)
        std::copy(picture->row(y), picture->row(y) + columns, desktop.row(y));
    return desktop;
}

}  // namespace display
