// A profile (INI) file read line by line, for lookups and for edits that
// change one line and keep every other byte as it was. Nothing is copied
// per line, so a file of millions of short lines costs no more than its text.
#pragma once

#include "ini_line.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kernel::ini {

struct Line {
    std::size_t start = 0;  // offset of its first byte in the file
    std::string_view text;  // without its line end
    std::string_view end;   // "\r\n", "\r", "\n", or "" on a last line that has none
    LineMeaning meaning;

    std::size_t next() const { return start + text.size() + end.size(); }
};

// Gives a file's lines one by one, from an offset where a line starts.
class LineReader {
public:
    LineReader(std::string_view content, std::size_t from) : content_(content), at_(from) {}
    bool next(Line& line);

private:
    std::string_view content_;
    std::size_t at_;
};

// Views into the text it was made from, which must outlive it. Names are
// compared with case ignored and blanks trimmed; of two equal sections, and
// of two equal keys in a section, the first counts.
class Document {
public:
    // The UTF-8 byte-order mark, which may come before the first line.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    explicit Document(std::string_view content);

    // The key's value, or nothing when the section or key is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    // The section's key names in file order, each once; nothing when the section is missing.
    std::optional<std::vector<std::string_view>> keyNames(std::string_view section) const;

    // The whole file after one change (the same text when nothing changes).
    // A new key goes after its section's last key, a new section at the end;
    // new lines take the file's line end.
    std::string withValue(std::string_view section, std::string_view key, std::string_view value) const;
    // Every line of that key in the section that counts.
    std::string withoutKey(std::string_view section, std::string_view key) const;
    // Every section of that name, from its header to its last key; comments
    // and blank lines after its last key stay, as they may lead the next one.
    std::string withoutSection(std::string_view section) const;

private:
    // Offsets of a section in the file.
    struct Span {
        std::size_t header;        // its header line
        std::size_t body;          // just after the header line
        std::size_t afterLastKey;  // just after its last key line (body when it has none)
        std::size_t end;           // the next header, or the end of the file
    };
    using Range = std::pair<std::size_t, std::size_t>;  // [first, second)

    std::optional<Span> findSection(std::string_view name, std::size_t from) const;
    std::optional<Line> findKeyLine(const Span& span, std::string_view key) const;
    // Calls visit with each key line of the span until it returns false.
    template <class Visit>
    void eachKey(const Span& span, Visit visit) const;
    // The file with a line (and its line end) put in at a line boundary.
    std::string inserting(std::size_t at, std::string_view lines) const;
    std::string removing(const std::vector<Range>& ranges) const;

    std::string_view content_;
    std::size_t firstLine_ = 0;  // where the first line starts: after a byte-order mark
    std::string_view lineEnd_ = "\n";
};

}  // namespace kernel::ini
