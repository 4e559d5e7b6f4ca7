// The help engine: help files in the project's own plain-text format, shown in
// a help window of the platform.
//
// A help file is a list of topics. A line "TOPIC <context> <title>" starts a
// topic; the lines after it, up to the next TOPIC, are its text, with a blank
// line between paragraphs. Lines starting with ';' are comments.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace user {

struct HelpTopic {
    std::string title;
    std::string text;  // paragraphs separated by "\n\n"
};

// The topics of a help file, by context number; nothing when the text is not a help file.
std::optional<std::map<unsigned long, HelpTopic>> ParseHelpFile(std::string_view text);

// Where a help file of that name is: the Windows directory, then beside the
// program, then in the installed share folder. Empty when it is in none.
std::string FindHelpFile(const std::string& name);

}  // namespace user
