/*
 * Turns a font file, or the pictures listed below, into a table of 256 one-bit glyphs indexed by
 * text byte, then measures and draws text from that table. For a file, MatchedDialogFace() gets a
 * path from fontconfig, FittedTo() tries rising sizes through FromFile(), and RenderGlyph() copies
 * each picture out of FreeType. Once a Font is built it needs neither the file nor FreeType.
 * BuiltIn() and emboldened() make tables without FreeType, which is what lets DialogFont() and
 * CaptionFont() return a font even when no file loads. Those two build their font on the first
 * call and share it from then on.
 */
#include "font.h"

#include "font_match.h"

#include "../kernel/code_page_1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <type_traits>

namespace gdi {

namespace {

// ---------------------------------------------------------------------------
// The built-in bitmap font: 5 x 9 pictures ('#' ink, '.' blank, rows parted by
// blanks) for the printable ASCII characters 0x20 to 0x7E. Row 6 is the
// baseline; rows 7 and 8 hold descenders.

constexpr int kBuiltInHeight = 13;
// With a cell of 13 this leaves 3 rows below the baseline, enough for the two descender rows of
// the pictures.
constexpr int kBuiltInAscent = 10;
constexpr int kBuiltInBaselineRow = 6;
// Five columns of picture and one blank column to part it from the next character.
constexpr int kBuiltInAdvance = 6;

// The position gives the character: entry i is byte 0x20 + i, so 'A' (0x41) is entry 33. Inserting
// or dropping a line shifts the characters after it. A picture may stop early; the rows it leaves
// out are blank.
constexpr const char* kBuiltInGlyphs[] = {
    "",                                                     // space
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",            // !
    ".#.#. .#.#. .#.#.",                                    // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",            // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..",            // $
    "##... ##..# ...#. ..#.. .#... #..## ...##",            // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",            // &
    "..#.. ..#.. .#...",                                    // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#.",            // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",            // )
    "..... ..#.. #.#.# .###. #.#.# ..#.. .....",            // *
    "..... ..#.. ..#.. ##### ..#.. ..#.. .....",            // +
    "..... ..... ..... ..... ..... ..##. ..##. ..#.. .#...",  // ,
    "..... ..... ..... ##### ..... ..... .....",            // -
    "..... ..... ..... ..... ..... .##.. .##..",            // .
    "..... ....# ...#. ..#.. .#... #.... .....",            // /
    ".###. #...# #..## #.#.# ##..# #...# .###.",            // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",            // 1
    ".###. #...# ....# ...#. ..#.. .#... #####",            // 2
    "##### ...#. ..#.. ...#. ....# #...# .###.",            // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.",            // 4
    "##### #.... ####. ....# ....# #...# .###.",            // 5
    "..##. .#... #.... ####. #...# #...# .###.",            // 6
    "##### ....# ...#. ..#.. .#... .#... .#...",            // 7
    ".###. #...# #...# .###. #...# #...# .###.",            // 8
    ".###. #...# #...# .#### ....# ...#. .##..",            // 9
    "..... .##.. .##.. ..... .##.. .##.. .....",            // :
    "..... .##.. .##.. ..... .##.. .##.. ..#.. .#...",      // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#.",            // <
    "..... ..... ##### ..... ##### ..... .....",            // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#...",            // >
    ".###. #...# ....# ...#. ..#.. ..... ..#..",            // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###.",            // @
    ".###. #...# #...# ##### #...# #...# #...#",            // A
    "####. #...# #...# ####. #...# #...# ####.",            // B
    ".###. #...# #.... #.... #.... #...# .###.",            // C
    "###.. #..#. #...# #...# #...# #..#. ###..",            // D
    "##### #.... #.... ####. #.... #.... #####",            // E
    "##### #.... #.... ####. #.... #.... #....",            // F
    ".###. #...# #.... #.### #...# #...# .####",            // G
    "#...# #...# #...# ##### #...# #...# #...#",            // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",            // I
    "..### ...#. ...#. ...#. ...#. #..#. .##..",            // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#",            // K
    "#.... #.... #.... #.... #.... #.... #####",            // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...#",            // M
    "#...# #...# ##..# #.#.# #..## #...# #...#",            // N
    ".###. #...# #...# #...# #...# #...# .###.",            // O
    "####. #...# #...# ####. #.... #.... #....",            // P
    ".###. #...# #...# #...# #.#.# #..#. .##.#",            // Q
    "####. #...# #...# ####. #.#.. #..#. #...#",            // R
    ".#### #.... #.... .###. ....# ....# ####.",            // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",            // T
    "#...# #...# #...# #...# #...# #...# .###.",            // U
    "#...# #...# #...# #...# #...# .#.#. ..#..",            // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",            // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...#",            // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",            // Y
    "##### ....# ...#. ..#.. .#... #.... #####",            // Z
    ".###. .#... .#... .#... .#... .#... .###.",            // [
    "..... #.... .#... ..#.. ...#. ....# .....",            // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###.",            // ]
    "..#.. .#.#. #...#",                                    // ^
    "..... ..... ..... ..... ..... ..... ..... #####",      // _
    ".#... ..#.. ...#.",                                    // `
    "..... ..... .###. ....# .#### #...# .####",            // a
    "#.... #.... #.##. ##..# #...# #...# ####.",            // b
    "..... ..... .###. #.... #.... #...# .###.",            // c
    "....# ....# .##.# #..## #...# #...# .####",            // d
    "..... ..... .###. #...# ##### #.... .###.",            // e
    "..##. .#..# .#... ###.. .#... .#... .#...",            // f
    "..... ..... .#### #...# #...# .#### ....# #...# .###.",  // g
    "#.... #.... #.##. ##..# #...# #...# #...#",            // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",            // i
    "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",  // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#.",            // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",            // l
    "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#",            // m
    "..... ..... #.##. ##..# #...# #...# #...#",            // n
    "..... ..... .###. #...# #...# #...# .###.",            // o
    "..... ..... ####. #...# #...# #...# ####. #.... #....",  // p
    "..... ..... .#### #...# #...# #...# .#### ....# ....#",  // q
    "..... ..... #.##. ##..# #.... #.... #....",            // r
    "..... ..... .###. #.... .###. ....# ####.",            // s
    ".#... .#... ###.. .#... .#... .#..# ..##.",            // t
    "..... ..... #...# #...# #...# #..## .##.#",            // u
    "..... ..... #...# #...# #...# .#.#. ..#..",            // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#.",            // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...#",            // x
    "..... ..... #...# #...# #...# .#### ....# #...# .###.",  // y
    "..... ..... ##### ...#. ..#.. .#... #####",            // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.",            // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",            // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...",            // }
    "..... ..... .#... #.#.# ...#. ..... .....",            // ~
};
// 95 entries. A wrong count would leave characters with the wrong picture or write past the
// printable range in BuiltIn().
static_assert(std::size(kBuiltInGlyphs) == 0x7F - 0x20);

// What the built-in font shows for a byte it has no picture of: a hollow box.
constexpr const char* kBuiltInMissing = "##### #...# #...# #...# #...# #...# #####";

// Walks the string once with a column and row counter: a blank starts the next row, any other
// character fills one column.
Glyph BuiltInGlyph(const char* picture)
{
    Glyph glyph;
    glyph.advance = kBuiltInAdvance;
    glyph.width = 5;
    glyph.height = 9;
    // Places picture row 6 on the last cell row above the baseline: top is 10 - 6 - 1 = 3, so row
    // 6 lands on cell row 9 and descender row 8 on cell row 11.
    glyph.top = kBuiltInAscent - kBuiltInBaselineRow - 1;
    // Starts all blank, so the empty picture of the space and pictures with fewer than 9 rows need
    // no special case.
    glyph.ink.assign(static_cast<std::size_t>(glyph.width * glyph.height), 0);
    int x = 0;
    int y = 0;
    for (const char* p = picture; *p; ++p) {
        if (*p == ' ') {
            ++y;
            x = 0;
            continue;
        }
        // A picture with too many rows or columns is cut off here instead of writing outside the
        // ink.
        if (x < glyph.width && y < glyph.height)
            glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] = *p == '#';
        ++x;
    }
    return glyph;
}

// ---------------------------------------------------------------------------
// FreeType

struct LibraryRelease {
    // FT_Done_FreeType also destroys the faces still open in the library, so a face handle must be
    // released before its library handle.
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryRelease>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceRelease>;

// Tells whether FreeType's bitmap has ink at x, y, whatever its pixel mode. The caller keeps x and
// y inside the bitmap, as nothing is checked here.
bool BitmapInked(const FT_Bitmap& bitmap, unsigned x, unsigned y)
{
    // The pitch is signed and may be negative. Widening y to a signed type first keeps the product
    // right; unsigned times negative would wrap.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:  // one bit a pixel, the leftmost in the top bit
        // Pixel 10, for example, is in byte 1 under the mask 0x80 >> 2 = 0x20.
        return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
    case FT_PIXEL_MODE_GRAY:  // a bitmap-only face that ignores the mono request
        // Half coverage or more counts as ink: 127 is blank, 128 is drawn.
        return row[x] >= 0x80;
    // Other pixel modes give a blank picture, though the glyph keeps its size and advance.
    default:
        return false;
    }
}

// Renders the glyph at index; an empty glyph when the face cannot render it.
Glyph RenderGlyph(FT_Face face, FT_UInt index, int ascent)
{
    Glyph glyph;
    // On failure the glyph keeps its zero defaults, so the character takes no room and draws
    // nothing.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return glyph;
    // The slot belongs to the face and the next load overwrites it, so the picture is copied into
    // the glyph before returning.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Advances come in 64ths of a pixel; adding 32 rounds to the nearest whole one. 416 (6.5
    // pixels) becomes 448 >> 6 = 7, while 415 gives 6.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    // FreeType measures upwards from the baseline, Glyph downwards from the top of the cell. With
    // an ascent of 10, a picture reaching 7 above the baseline starts on row 3. The result is
    // negative for a glyph taller than the ascent.
    glyph.top = ascent - slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.ink.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            glyph.ink[y * bitmap.width + x] = BitmapInked(bitmap, x, y);
    return glyph;
}

// The family the dialog templates ask for, then Arial: fontconfig knows the
// free faces with Arial's metrics (Liberation Sans), the nearest of the free
// faces to "MS Sans Serif".
constexpr std::string_view kDialogFamilies[] = {"MS Sans Serif", "Arial"};
// At 11 pixels Liberation Sans has a cell of 13 and letters 6 wide on
// average, 8-point MS Sans Serif's; DejaVu Sans has that cell at 10.
constexpr int kDialogCell = 13;
// Captions used the bold System font, a little larger than the dialog font.
constexpr int kCaptionCell = 15;

}  // namespace

// ---------------------------------------------------------------------------
// Font

Font::Font(int height, int ascent, GlyphTable glyphs)
    : height_(height), ascent_(ascent), averageWidth_(0), glyphs_(std::move(glyphs))
{
    // charWidth() reads glyphs_, so the sum has to wait until the members are initialised.
    int letters = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += charWidth(c) + charWidth(static_cast<char>(c - 'a' + 'A'));
    // Adding half of 52 rounds to nearest: a sum of 337 gives 6, and 338 (6.5 on average) gives 7.
    averageWidth_ = (letters + 26) / 52;
}

// Opens its own FreeType library and face for this one call and closes both on return, by any
// path. The text in problem is written just where null is returned.
std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file, int pixelSize, std::string& problem)
{
    const std::string name = file.string();
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        problem = "FreeType could not start";
        return nullptr;
    }
    LibraryHandle library(rawLibrary);

    FT_Face rawFace = nullptr;
    // Index 0 takes the first face when the file is a collection.
    if (FT_New_Face(library.get(), name.c_str(), 0, &rawFace) != 0) {
        problem = name + " is missing or not a font file";
        return nullptr;
    }
    // Declared after the library handle so that it is destroyed first, as FreeType requires.
    FaceHandle face(rawFace);
    // The range test comes before the cast, so a negative size never turns into a huge unsigned
    // one. A width of 0 means the same as the height.
    if (pixelSize < 1 || pixelSize > 255 || FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        problem = name + " cannot be set at " + std::to_string(pixelSize) + " pixels";
        return nullptr;
    }
    // The lookups below pass Unicode values, which would find the wrong glyphs through a character
    // map of another encoding.
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) {
        problem = name + " has no Unicode character map";
        return nullptr;
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    const int ascent = static_cast<int>(metrics.ascender >> 6);
    // The descender is negative below the baseline. Shifting before negating rounds the descent
    // up: -150 >> 6 is -3, so the descent is 3, whereas 150 >> 6 would give 2 and cut off a row.
    const int descent = static_cast<int>(-(metrics.descender >> 6));
    const int height = ascent + descent;
    // Refuses a cell without rows above the baseline, or one out of proportion: at 11 pixels,
    // anything over 44 high.
    if (ascent <= 0 || descent < 0 || height > 4 * pixelSize) {
        problem = name + " reports unusable line metrics";
        return nullptr;
    }

    GlyphTable glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code = kernel::UnicodeOf(static_cast<unsigned char>(byte));
        // Index 0 is the face's own missing-glyph picture. A byte whose code is 0 gets it, as does
        // a character the face lacks.
        const FT_UInt index = code != 0 ? FT_Get_Char_Index(face.get(), code) : 0;
        glyphs[static_cast<std::size_t>(byte)] = RenderGlyph(face.get(), index, ascent);
    }
    auto font = std::unique_ptr<Font>(new Font(height, ascent, std::move(glyphs)));
    // The average comes out as 0 when the 52 advances add up to less than 26, as when no letter
    // could be rendered. Such a font would give a horizontal dialog unit of zero.
    if (font->averageCharWidth() <= 0) {
        problem = name + " has no letters";
        return nullptr;
    }
    return font;
}

std::unique_ptr<Font> Font::FittedTo(const std::filesystem::path& file, int cellHeight, std::string& problem)
{
    // This size is kept even if its cell is already too tall. If it fails, the loop is skipped and
    // null goes back with the reason.
    std::unique_ptr<Font> fitted = FromFile(file, kSmallestPixelSize, problem);
    // Each size up while the cell still fits: a face's cell grows with its
    // size, and several sizes may share a cell.
    for (int size = kSmallestPixelSize + 1; fitted; ++size) {
        // A larger size that fails just ends the search, so its reason goes here and leaves the
        // caller's problem alone.
        std::string larger;
        std::unique_ptr<Font> next = FromFile(file, size, larger);
        // If sizes 10, 11 and 12 have cells of 12, 13 and 14, a limit of 13 keeps 11. The search
        // ends in any case, because FromFile() refuses sizes above 255.
        if (!next || next->height() > cellHeight)
            break;
        fitted = std::move(next);
    }
    return fitted;
}

std::unique_ptr<Font> Font::BuiltIn()
{
    const Glyph missing = BuiltInGlyph(kBuiltInMissing);
    GlyphTable glyphs;
    // The box goes everywhere first and the pictures then replace 0x20 to 0x7E. Control bytes and
    // those from 0x7F up keep the box, apart from the no-break space.
    glyphs.fill(missing);
    for (std::size_t i = 0; i < std::size(kBuiltInGlyphs); ++i)
        glyphs[0x20 + i] = BuiltInGlyph(kBuiltInGlyphs[i]);
    glyphs[0xA0] = glyphs[' '];  // the no-break space
    return std::unique_ptr<Font>(new Font(kBuiltInHeight, kBuiltInAscent, std::move(glyphs)));
}

std::unique_ptr<Font> Font::emboldened() const
{
    GlyphTable bold = glyphs_;
    for (Glyph& glyph : bold) {
        // The extra column needs room. A glyph that takes none, such as one that failed to render,
        // stays at zero.
        if (glyph.advance > 0)
            ++glyph.advance;
        if (glyph.width == 0)
            continue;
        // The new picture is built apart because the old ink is still being read, with its old row
        // width.
        Glyph wider = glyph;
        wider.width = glyph.width + 1;
        wider.ink.assign(static_cast<std::size_t>(wider.width) * static_cast<std::size_t>(wider.height), 0);
        // A pixel is inked if it or its left neighbour was, so a row "#.#" becomes "####". inked()
        // does not check its range, hence the tests on x: the added column would otherwise read
        // from the next row.
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < wider.width; ++x)
                wider.ink[static_cast<std::size_t>(y * wider.width + x)] =
                    (x < glyph.width && glyph.inked(x, y)) || (x > 0 && glyph.inked(x - 1, y));
        glyph = std::move(wider);
    }
    // The cell and baseline stay as they were; the constructor works out the wider average anew.
    return std::unique_ptr<Font>(new Font(height_, ascent_, std::move(bold)));
}

int Font::underlineRow() const
{
    // Leaves one blank row under the baseline where the descent allows. Ascent 10 in a cell of 13
    // gives row 11; with a cell of 10 the limit pulls it up to row 9, still inside the cell.
    return std::min(ascent_ + 1, height_ - 1);
}

int Font::textWidth(std::string_view text) const
{
    // Adds up the same advances that move the pen in draw(), so text drawn at x ends with the pen
    // at x + textWidth(). Ink that overhangs an advance is not counted.
    int width = 0;
    for (char c : text)
        width += charWidth(c);
    return width;
}

void Font::draw(Surface& surface, const Region& clip, int x, int top, std::string_view text, Pixel colour) const
{
    // Works on a copy, since clip belongs to the caller. Cutting it to the surface here spares a
    // bounds test for each pixel.
    Region visible = clip;
    visible.intersect(surface.bounds());
    for (const Rect& area : visible.rects()) {
        // The whole text is laid out again for each visible rectangle, so the pen goes back to the
        // start.
        int pen = x;
        for (char c : text) {
            const Glyph& g = glyph(c);
            // The box can begin left of the pen or above the cell, as left and top may be
            // negative.
            const Rect box{pen + g.left, top + g.top, pen + g.left + g.width, top + g.top + g.height};
            const Rect part = box.intersected(area);
            for (int y = part.top; y < part.bottom; ++y)
                for (int px = part.left; px < part.right; ++px)
                    if (g.inked(px - box.left, y - box.top))
                        surface.setPixel(px, y, colour);
            // The pen moves on even when nothing of the glyph was visible, because the place of
            // later characters depends on it.
            pen += g.advance;
        }
    }
}

// ---------------------------------------------------------------------------
// Finding and loading

std::unique_ptr<Font> MatchedDialogFace(bool bold, int cellHeight, std::string& problem)
{
    // The cell height plays no part in choosing the file; it settles just the pixel size
    // afterwards.
    const std::filesystem::path file = MatchFontFile(kDialogFamilies, bold);
    if (file.empty()) {
        problem = "fontconfig knows no font";
        return nullptr;
    }
    return Font::FittedTo(file, cellHeight, problem);
}

const Font& DialogFont()
{
    // A static local is initialised once, even with several threads calling, so the search, the
    // message and the loading are not repeated. The font lives until the program ends, which keeps
    // the returned reference valid.
    static const std::unique_ptr<Font> font = [] {
        std::string problem;
        if (auto loaded = MatchedDialogFace(false, kDialogCell, problem))
            return loaded;
        std::fprintf(stderr,
                     "pockmark: no dialog font found (%s); install the Debian package fonts-liberation. "
                     "Dialogs use a built-in bitmap font.\n",
                     problem.c_str());
        return Font::BuiltIn();
    }();
    return *font;
}

const Font& CaptionFont()
{
    static const std::unique_ptr<Font> font = [] {
        std::string problem;
        if (auto loaded = MatchedDialogFace(true, kCaptionCell, problem))
            return loaded;
        // The reason for the failure is dropped, since DialogFont() reports its own. The caption
        // then has the dialog font's cell height rather than kCaptionCell, with each visible
        // advance one pixel wider.
        return DialogFont().emboldened();
    }();
    return *font;
}

}  // namespace gdi
