#include "ini_document.h"

#include "strings.h"

#include <algorithm>
#include <set>

namespace kernel::ini {

namespace {

struct NoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// The line end of the line that starts at `at`: CR LF, or a CR alone (an old
// Mac editor's) or an LF alone, as Windows reads them; none on a last line
// that has none. Its offset is where the line's text stops.
struct LineEnd {
    std::size_t at;
    std::size_t size;
};

LineEnd LineEndAfter(std::string_view content, std::size_t at)
{
    std::size_t end = content.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return {content.size(), 0};
    return {end, content.substr(end, 2) == "\r\n" ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

bool LineReader::next(Line& line)
{
    if (at_ >= content_.size())
        return false;
    LineEnd end = LineEndAfter(content_, at_);
    line.start = at_;
    line.text = content_.substr(at_, end.at - at_);
    line.end = content_.substr(end.at, end.size);
    line.meaning = ParseLine(line.text);
    at_ = line.next();
    return true;
}

Document::Document(std::string_view content) : content_(content)
{
    // A byte-order mark that an editor put first is no part of the first line, and stays.
    if (content.starts_with(kByteOrderMark))
        firstLine_ = kByteOrderMark.size();
    // The file's own line end is that of its first line; a new file gets LF.
    if (LineEnd first = LineEndAfter(content, firstLine_); first.size > 0)
        lineEnd_ = content.substr(first.at, first.size);
}

std::optional<Document::Span> Document::findSection(std::string_view name, std::size_t from) const
{
    name = Trim(name);
    LineReader reader(content_, std::max(from, firstLine_));
    Line line;
    while (reader.next(line)) {
        if (line.meaning.kind != LineKind::Section || !EqualNoCase(line.meaning.name, name))
            continue;
        Span span{line.start, line.next(), line.next(), content_.size()};
        while (reader.next(line)) {
            if (line.meaning.kind == LineKind::Section) {
                span.end = line.start;
                break;
            }
            if (line.meaning.kind == LineKind::Key)
                span.afterLastKey = line.next();
        }
        return span;
    }
    return std::nullopt;
}

template <class Visit>
void Document::eachKey(const Span& span, Visit visit) const
{
    LineReader reader(content_, span.body);
    Line line;
    while (reader.next(line) && line.start < span.end) {
        if (line.meaning.kind == LineKind::Key && !visit(line))
            return;
    }
}

std::optional<Line> Document::findKeyLine(const Span& span, std::string_view key) const
{
    key = Trim(key);
    std::optional<Line> found;
    eachKey(span, [&](const Line& line) {
        if (EqualNoCase(line.meaning.name, key))
            found = line;
        return !found;
    });
    return found;
}

std::optional<std::string_view> Document::value(std::string_view section, std::string_view key) const
{
    std::optional<Span> span = findSection(section, 0);
    if (!span)
        return std::nullopt;
    std::optional<Line> line = findKeyLine(*span, key);
    if (!line)
        return std::nullopt;
    return line->meaning.value;
}

std::optional<std::vector<std::string_view>> Document::keyNames(std::string_view section) const
{
    std::optional<Span> span = findSection(section, 0);
    if (!span)
        return std::nullopt;
    std::vector<std::string_view> names;
    std::set<std::string_view, NoCaseLess> seen;
    eachKey(*span, [&](const Line& line) {
        if (seen.insert(line.meaning.name).second)
            names.push_back(line.meaning.name);
        return true;
    });
    return names;
}

std::string Document::inserting(std::size_t at, std::string_view lines) const
{
    std::string out(content_.substr(0, at));
    // Only the file's last line may lack a line end; what follows it needs one.
    if (at > firstLine_ && out.back() != '\n' && out.back() != '\r')
        out += lineEnd_;
    out += lines;
    out += content_.substr(at);
    return out;
}

std::string Document::removing(const std::vector<Range>& ranges) const
{
    std::string out;
    std::size_t kept = 0;
    for (const Range& range : ranges) {
        out += content_.substr(kept, range.first - kept);
        kept = range.second;
    }
    out += content_.substr(kept);
    // A line that comes first only now would lose its first bytes if they are
    // a byte-order mark's: a line end before it keeps it a line as it was.
    if (!content_.starts_with(kByteOrderMark) && std::string_view(out).starts_with(kByteOrderMark))
        out.insert(0, lineEnd_);
    return out;
}

std::string Document::withValue(std::string_view section, std::string_view key, std::string_view value) const
{
    section = Trim(section);
    key = Trim(key);
    std::string written = WrittenValue(value);
    std::string newLine = std::string(key) + "=" + written + std::string(lineEnd_);
    std::optional<Span> span = findSection(section, 0);
    if (!span)
        return inserting(content_.size(), "[" + std::string(section) + "]" + std::string(lineEnd_) + newLine);
    std::optional<Line> line = findKeyLine(*span, key);
    if (!line)
        return inserting(span->afterLastKey, newLine);
    // A line that already reads as that value stays as it is; otherwise the
    // line is rewritten with its own line end, and the key keeps the spelling
    // that the file gives it.
    if (line->meaning.value == value)
        return std::string(content_);
    std::string out(content_.substr(0, line->start));
    out += line->meaning.name;
    out += '=';
    out += written;
    out += content_.substr(line->start + line->text.size());
    return out;
}

std::string Document::withoutKey(std::string_view section, std::string_view key) const
{
    key = Trim(key);
    std::vector<Range> ranges;
    if (std::optional<Span> span = findSection(section, 0)) {
        eachKey(*span, [&](const Line& line) {
            if (EqualNoCase(line.meaning.name, key))
                ranges.emplace_back(line.start, line.next());
            return true;
        });
    }
    return removing(ranges);
}

std::string Document::withoutSection(std::string_view section) const
{
    std::vector<Range> ranges;
    for (std::optional<Span> span = findSection(section, 0); span; span = findSection(section, span->end))
        ranges.emplace_back(span->header, span->afterLastKey);
    return removing(ranges);
}

}  // namespace kernel::ini
