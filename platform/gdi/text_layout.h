// Where the lines of a text go, as Windows lays out static text: explicit
// line breaks, word wrap at blanks, alignment, and '&' marking the mnemonic
// letter. Drawing and hit tests work from the same layout.
#pragma once

#include "font.h"

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    TextAlign align = TextAlign::Left;
    bool wordWrap = true;  // break lines that are wider than the width at blanks
    bool prefix = true;    // '&' underlines the next character, "&&" shows one '&'
};

struct TextLine {
    std::string text;  // the characters shown, without prefix marks or the blanks of a wrap
    int x = 0;         // from the left of the layout width
    int y = 0;         // from the top of the first line
    int width = 0;
    std::vector<Rect> underlines;  // relative to the layout's origin, like x and y
};

struct TextLayout {
    std::vector<TextLine> lines;
    int lineHeight = 0;

    int height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// Lays text out in a box width pixels wide. "\n", "\r\n" and "\r" end a line;
// a break at the very end adds no empty line. A wrapped line ends before the
// blanks where it is broken, and a word wider than the box is broken where it
// no longer fits (every line holds at least one character).
TextLayout LayOutText(const Font& font, std::string_view text, int width, const TextFormat& format);

// The mnemonic letter of a label: the character after the first single '&',
// as written; 0 when the label has none.
char MnemonicOf(std::string_view label);

}  // namespace gdi
