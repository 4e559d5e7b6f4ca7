#include "text_layout.h"

namespace gdi {

namespace {

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool IsBlank(char c)
{
    return c == ' ';
}

// The characters a text shows once its prefix marks are taken out, each with
// whether it is underlined.
struct ShownText {
    std::string chars;
    std::vector<bool> marked;
};

ShownText TakeOutPrefixes(std::string_view text, bool prefix)
{
    ShownText shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool mark = false;
        if (prefix && c == '&') {
            if (i + 1 == text.size())
                break;  // a lone '&' at the end shows nothing
            c = text[++i];
            mark = c != '&' && !IsLineBreak(c);
        }
        shown.chars.push_back(c);
        shown.marked.push_back(mark);
    }
    return shown;
}

struct Span {
    std::size_t begin;
    std::size_t end;
};

std::size_t SkipBlanks(std::string_view chars, std::size_t from, std::size_t end)
{
    while (from < end && IsBlank(chars[from]))
        ++from;
    return from;
}

std::size_t TrimBlanks(std::string_view chars, std::size_t begin, std::size_t end)
{
    while (end > begin && IsBlank(chars[end - 1]))
        --end;
    return end;
}

// Breaks the paragraph [begin, end) into lines no wider than width.
void WrapParagraph(const Font& font, std::string_view chars, Span paragraph, int width, std::vector<Span>& lines)
{
    std::size_t start = paragraph.begin;
    while (start < paragraph.end) {
        int used = 0;
        std::size_t i = start;
        std::size_t wordEnd = start;  // the end of the last word that fit, or start for none
        for (; i < paragraph.end; ++i) {
            const char c = chars[i];
            if (IsBlank(c) && i > start && !IsBlank(chars[i - 1]))
                wordEnd = i;
            used += font.charWidth(c);
            if (used > width && i > start)
                break;
        }
        if (i == paragraph.end) {
            lines.push_back({start, paragraph.end});
            return;
        }
        std::size_t lineEnd;
        if (IsBlank(chars[i])) {
            // What fits ends in blanks: the line ends at its last word.
            lineEnd = TrimBlanks(chars, start, i);
            if (lineEnd == start)
                lineEnd = i;
        } else if (wordEnd > start) {
            lineEnd = wordEnd;
        } else {
            // One word wider than the line: break it where it stops fitting.
            lines.push_back({start, i});
            start = i;
            continue;
        }
        lines.push_back({start, lineEnd});
        start = SkipBlanks(chars, lineEnd, paragraph.end);
    }
}

// The paragraphs of a text, parted by "\n", "\r\n" or "\r"; a break at the
// very end starts no further paragraph.
std::vector<Span> Paragraphs(std::string_view chars)
{
    std::vector<Span> paragraphs;
    std::size_t begin = 0;
    std::size_t i = 0;
    while (i < chars.size()) {
        if (!IsLineBreak(chars[i])) {
            ++i;
            continue;
        }
        paragraphs.push_back({begin, i});
        i += chars[i] == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n' ? 2 : 1;
        begin = i;
    }
    if (begin < chars.size())
        paragraphs.push_back({begin, chars.size()});
    return paragraphs;
}

int AlignedX(TextAlign align, int boxWidth, int lineWidth)
{
    switch (align) {
    case TextAlign::Left:
        return 0;
    case TextAlign::Center:  // the spare room split evenly, the odd pixel on the right
        return (boxWidth - lineWidth) / 2;
    case TextAlign::Right:
        return boxWidth - lineWidth;
    }
    return 0;
}

}  // namespace

TextLayout LayOutText(const Font& font, std::string_view text, int width, const TextFormat& format)
{
    const ShownText shown = TakeOutPrefixes(text, format.prefix);
    const std::string_view chars = shown.chars;

    std::vector<Span> spans;
    for (const Span& paragraph : Paragraphs(chars)) {
        if (format.wordWrap && paragraph.begin < paragraph.end)
            WrapParagraph(font, chars, paragraph, width, spans);
        else
            spans.push_back(paragraph);
    }

    TextLayout layout;
    layout.lineHeight = font.height();
    const int underlineRow = font.underlineRow();
    for (const Span& span : spans) {
        TextLine line;
        line.text = std::string(chars.substr(span.begin, span.end - span.begin));
        line.width = font.textWidth(line.text);
        line.x = AlignedX(format.align, width, line.width);
        line.y = static_cast<int>(layout.lines.size()) * layout.lineHeight;
        int pen = line.x;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const int advance = font.charWidth(chars[i]);
            if (shown.marked[i])
                line.underlines.push_back(Rect{pen, line.y + underlineRow, pen + advance, line.y + underlineRow + 1});
            pen += advance;
        }
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

char MnemonicOf(std::string_view label)
{
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        const char next = label[i + 1];
        if (next != '&' && !IsLineBreak(next))
            return next;
        ++i;  // "&&" is a literal '&'; a mark before a line break marks nothing
    }
    return 0;
}

}  // namespace gdi
