/*
 * Turns the text of a module-definition file into a ModuleDefinition in one pass, line by line.
 * Each line is cut into words, and the first word, compared in capitals, picks the statement that
 * fills in a part of the result. State kept between lines records which statements were already
 * given and whether the reader is inside EXPORTS, where a line that starts with no known keyword
 * is an export entry. The first mistake throws, so a caller gets a finished definition or none at
 * all.
 */
#include "module_definition.h"

#include "kernel/strings.h"
#include "source_error.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace rc {

namespace {

// "3.1" and "3.10" are both Windows 3.10: the minor number is in hundredths
// when it has one digit fewer, as Windows writes its versions (0x030A).
std::uint16_t WindowsVersion(const std::string& text, const SourcePlace& where)
{
    std::size_t dot = text.find('.');
    auto digits = [](const std::string& part) {
        // At most two digits keep a part at 99 or below, so it fits its byte and std::stoi cannot
        // overflow.
        return !part.empty() && part.size() <= 2 && part.find_first_not_of("0123456789") == std::string::npos;
    };
    // Without a dot, substr(0, npos) is the whole text, so "3" means 3.0 and gives 0x0300. "3."
    // leaves an empty minor part and is refused.
    std::string major = text.substr(0, dot);
    std::string minor = dot == std::string::npos ? std::string("0") : text.substr(dot + 1);
    if (!digits(major) || !digits(minor))
        throw SourceError(where, "bad Windows version \"" + text + "\" (write it as 3.1 or 3.10)");
    // A written zero matters: "3.01" has two digits, stays 1 and gives 0x0301, while "3.1" becomes
    // 10 and gives 0x030A.
    int minorValue = std::stoi(minor) * (minor.size() == 1 ? 10 : 1);
    return static_cast<std::uint16_t>((std::stoi(major) << 8) | minorValue);
}

// The words of one line: bare words, and texts in single or double quotes (a
// doubled quote inside stands for one). A ';' outside quotes starts a comment.
std::vector<std::string> Words(const std::string& line, const SourcePlace& where)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        char c = line[pos];
        // The carriage return that a CRLF file leaves at the end of a line counts as space, so it
        // stays out of bare words. The cast is needed because isspace is undefined for negative
        // char values.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
        } else if (c == ';') {
            break;
        } else if (c == '\'' || c == '"') {
            std::string word;
            // Blanks and ';' are kept as they are in here; 'it''s; fine' gives the one word it's;
            // fine.
            for (++pos;; ++pos) {
                if (pos >= line.size())
                    throw SourceError(where, "text is not closed");
                if (line[pos] == c) {
                    if (pos + 1 < line.size() && line[pos + 1] == c) {
                        word += c;
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                word += line[pos];
            }
            // An empty text still counts as a word, so DESCRIPTION '' has its one value.
            words.push_back(word);
        } else {
            std::size_t start = pos;
            // A quote in the middle of a bare word is an ordinary character; it opens a text only
            // where a word begins.
            while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos])) && line[pos] != ';')
                ++pos;
            words.push_back(line.substr(start, pos - start));
        }
    }
    return words;
}

// Accepts plain decimal digits with a value from low to 65535; signs and hexadecimal are refused.
// The parameter what names the value in the messages.
std::uint16_t Number(const std::string& word, unsigned low, const SourcePlace& where, const std::string& what)
{
    // Five digits reach 99999 at most, so std::stoul cannot overflow and the range check below
    // sees the true value.
    if (word.empty() || word.size() > 5 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw SourceError(where, what + " must be a number, not '" + word + "'");
    unsigned long value = std::stoul(word);
    if (value < low || value > 65535)
        throw SourceError(where, what + " " + word + " is out of range");
    return static_cast<std::uint16_t>(value);
}

// Serves a single run: run() moves the result out, and the flags are not reset afterwards.
class DefinitionReader {
public:
    explicit DefinitionReader(const std::string& file) : file_(file) {}

    ModuleDefinition run(const std::string& source)
    {
        std::istringstream lines(source);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            // Counted before anything can be skipped, so blank and comment lines keep the numbers
            // in step with an editor's, starting at 1.
            SourcePlace where{file_, ++number};
            std::vector<std::string> words = Words(line, where);
            if (!words.empty())
                statement(words, where);
        }
        if (def_.name.empty())
            throw SourceError({file_, 0}, "NAME is missing");
        return std::move(def_);
    }

private:
    // Keywords are tested before inExports_, so a keyword ends an EXPORTS list and cannot itself
    // be the name of an entry.
    void statement(const std::vector<std::string>& words, const SourcePlace& where)
    {
        std::string keyword = kernel::UpperText(words[0]);
        if (keyword == "NAME") {
            once(def_.name.empty(), keyword, where);
            def_.name = single(words, where);
        } else if (keyword == "DESCRIPTION") {
            // A flag is needed because an empty description is valid and would look like one not
            // given. HEAPSIZE and STACKSIZE have flags for the same reason, as 0 is a valid size.
            once(!described_, keyword, where);
            def_.description = single(words, where);
            described_ = true;
        } else if (keyword == "EXETYPE") {
            // EXETYPE WINDOWS [major.minor]: the version of Windows the module expects.
            once(def_.exeType.empty(), keyword, where);
            if (words.size() < 2 || words.size() > 3)
                throw SourceError(where, "EXETYPE takes WINDOWS and, optionally, a version such as 3.1");
            def_.exeType = kernel::UpperText(words[1]);
            if (def_.exeType != "WINDOWS")
                throw SourceError(where, "EXETYPE must be WINDOWS");
            // Without a third word expectedVersion keeps its 0, which stands for no version given.
            if (words.size() == 3)
                def_.expectedVersion = WindowsVersion(words[2], where);
        } else if (keyword == "DATA" || keyword == "CODE") {
            segmentOptions(words, where);
        } else if (keyword == "HEAPSIZE") {
            once(!heap_, keyword, where);
            def_.heapSize = Number(single(words, where), 0, where, "HEAPSIZE");
            heap_ = true;
        } else if (keyword == "STACKSIZE") {
            once(!stack_, keyword, where);
            def_.stackSize = Number(single(words, where), 0, where, "STACKSIZE");
            stack_ = true;
        } else if (keyword == "EXPORTS") {
            // The first entry may follow on the same line, as in EXPORTS Paint @1. The return
            // skips the reset at the end, so the next lines are still read as entries.
            inExports_ = true;
            if (words.size() > 1)
                exportEntry({words.begin() + 1, words.end()}, where);
            return;
        } else if (inExports_) {
            exportEntry(words, where);
            return;
        } else {
            throw SourceError(where, "unknown statement '" + words[0] + "'");
        }
        inExports_ = false;
    }

    static void once(bool first, const std::string& keyword, const SourcePlace& where)
    {
        if (!first)
            throw SourceError(where, keyword + " is given twice");
    }

    // The result refers into words, so it is good for as long as the caller's vector is.
    static const std::string& single(const std::vector<std::string>& words, const SourcePlace& where)
    {
        if (words.size() != 2)
            throw SourceError(where, kernel::UpperText(words[0]) + " takes exactly one value");
        return words[1];
    }

    // Segment attributes mean nothing to a native program, but they must be real ones.
    static void segmentOptions(const std::vector<std::string>& words, const SourcePlace& where)
    {
        static const char* const kOptions[] = {"MULTIPLE", "SINGLE",     "NONE",        "MOVEABLE", "FIXED",
                                               "PRELOAD",  "LOADONCALL", "DISCARDABLE", "PURE",     "IMPURE"};
        if (words.size() < 2)
            throw SourceError(where, kernel::UpperText(words[0]) + " needs at least one attribute");
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string option = kernel::UpperText(words[i]);
            if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions))
                throw SourceError(where, "unknown " + kernel::UpperText(words[0]) + " attribute '" + words[i] + "'");
        }
    }

    // NAME @ordinal, with the ordinal written "@1" or "@ 1".
    void exportEntry(const std::vector<std::string>& words, const SourcePlace& where)
    {
        ExportEntry entry;
        entry.name = words[0];
        if (entry.name.find('=') != std::string::npos)
            throw SourceError(where, "internal names ('=') are not supported in EXPORTS");
        bool identifier = !std::isdigit(static_cast<unsigned char>(entry.name[0])) &&
                          std::all_of(entry.name.begin(), entry.name.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
        if (!identifier)
            throw SourceError(where, "'" + entry.name + "' is not a procedure name");
        std::string ordinal;
        if (words.size() == 2 && words[1].size() > 1 && words[1][0] == '@')
            ordinal = words[1].substr(1);
        else if (words.size() == 3 && words[1] == "@")
            ordinal = words[2];
        else
            throw SourceError(where, "expected 'NAME @ordinal' in EXPORTS");
        // The low bound of 1 refuses ordinal 0.
        entry.ordinal = Number(ordinal, 1, where, "ordinal");
        // Names are compared in capitals, so Paint and PAINT clash. Ordinals are compared by
        // value, so @1 and @01 clash too.
        for (const ExportEntry& other : def_.exports) {
            if (kernel::UpperText(other.name) == kernel::UpperText(entry.name))
                throw SourceError(where, "'" + entry.name + "' is exported twice");
            if (other.ordinal == entry.ordinal)
                throw SourceError(where, "ordinal " + ordinal + " is used twice");
        }
        def_.exports.push_back(std::move(entry));
    }

    // A reference, not a copy: the file name passed in must outlive the reader.
    const std::string& file_;
    ModuleDefinition def_;
    bool described_ = false;
    bool heap_ = false;
    bool stack_ = false;
    bool inExports_ = false;
};

}  // namespace

ModuleDefinition ParseModuleDefinition(const std::string& file, const std::string& source)
{
    return DefinitionReader(file).run(source);
}

}  // namespace rc
