// Monochrome fonts for 8-bit Windows text (code page 1252). Windows 3.1 drew
// text without anti-aliasing, so every glyph is a 1-bit picture, rendered once
// when the font is made. Text is set without kerning: the width of a text is
// the sum of the advances of its characters.
#pragma once

#include "region.h"
#include "surface.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// One character's picture, placed relative to the pen and the top of the cell.
struct Glyph {
    int advance = 0;  // how far the pen moves
    int left = 0;     // from the pen to the picture's left column
    int top = 0;      // from the top of the cell to the picture's top row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;  // width * height, row by row; 1 where the glyph is drawn

    bool inked(int x, int y) const { return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] != 0; }
};

class Font {
public:
    // Renders the face in file at the pixel size. Null, with the reason in
    // problem, when the file is missing or not a usable scalable font.
    static std::unique_ptr<Font> FromFile(const std::filesystem::path& file, int pixelSize, std::string& problem);
    // The face in file at the largest pixel size from kSmallestPixelSize up
    // whose cell is at most cellHeight pixels high (the smallest size when
    // none is). Null, with the reason, as FromFile().
    static std::unique_ptr<Font> FittedTo(const std::filesystem::path& file, int cellHeight, std::string& problem);
    static constexpr int kSmallestPixelSize = 8;
    // The small bitmap font built into the program, for when no font file exists.
    static std::unique_ptr<Font> BuiltIn();
    // This font made bold the way GDI does it for bitmap fonts: each glyph is
    // drawn a second time one pixel to the right.
    std::unique_ptr<Font> emboldened() const;

    // Cell height (ascent + descent) and the ascent above the baseline.
    int height() const { return height_; }
    int ascent() const { return ascent_; }
    // Width of the 52 letters a-z and A-Z divided by 52, rounded: the
    // horizontal dialog base unit.
    int averageCharWidth() const { return averageWidth_; }
    // The row of the cell on which a mnemonic's underline is drawn.
    int underlineRow() const;

    const Glyph& glyph(char c) const { return glyphs_[static_cast<unsigned char>(c)]; }
    int charWidth(char c) const { return glyph(c).advance; }
    int textWidth(std::string_view text) const;

    // Draws text with the top of its cell at top and the pen starting at x,
    // setting only pixels inside clip and the surface.
    void draw(Surface& surface, const Region& clip, int x, int top, std::string_view text, Pixel colour) const;

private:
    using GlyphTable = std::array<Glyph, 256>;
    Font(int height, int ascent, GlyphTable glyphs);

    int height_;
    int ascent_;
    int averageWidth_;
    GlyphTable glyphs_;
};

// The face that fontconfig matches best for the dialogs' family, regular or
// bold, at the largest pixel size whose cell is at most cellHeight pixels
// high. Null, with the reason in problem, when fontconfig finds no face or
// the face it finds does not load.
std::unique_ptr<Font> MatchedDialogFace(bool bold, int cellHeight, std::string& problem);

// The font of dialog text, standing in for 8-point "MS Sans Serif": a cell of
// about 13 pixels and dialog base units of about 6 x 13. Loaded on first use
// as MatchedDialogFace() finds it; without one it says so once on standard
// error and uses BuiltIn().
const Font& DialogFont();
// The bold font of captions; the dialog font emboldened when it has no file.
const Font& CaptionFont();

}  // namespace gdi
