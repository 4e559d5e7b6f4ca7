#include "command_line.h"

#include <cctype>
#include <cstdlib>

namespace {

// The window after a switch: ":N", or blanks and N, and nothing after it.
bool ParseWindow(const char* text, bool blankAllowed, std::uintptr_t& window)
{
    if (*text == ':') {
        ++text;
    } else {
        if (!blankAllowed || *text != ' ')
            return false;
        while (*text == ' ')
            ++text;
    }
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    window = static_cast<std::uintptr_t>(value);
    return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const char* commandLine)
{
    ParsedCommandLine parsed{SaverCommand::Entry, 0};
    if (!commandLine)
        return parsed;
    // The saver's own switch, as its entry tells it.
    if (std::tolower(static_cast<unsigned char>(commandLine[0])) == 's' && commandLine[1] == '\0') {
        parsed.command = SaverCommand::Saver;
        return parsed;
    }
    if ((commandLine[0] != '/' && commandLine[0] != '-') || commandLine[1] == '\0')
        return parsed;
    const char* rest = commandLine + 2;
    switch (std::tolower(static_cast<unsigned char>(commandLine[1]))) {
    case 'p':
    case 'a':
        // A preview never configures: without a window it has nowhere to draw.
        if (*rest == '\0' || *rest == ' ' || *rest == ':') {
            parsed.command = std::tolower(static_cast<unsigned char>(commandLine[1])) == 'p'
                                 ? SaverCommand::Preview
                                 : SaverCommand::ChangePassword;
            if (!ParseWindow(rest, true, parsed.window))
                parsed.window = 0;
        }
        return parsed;
    case 's':
        if (*rest == '\0')
            parsed.command = SaverCommand::Saver;
        return parsed;
    case 'c':
        // "/c" alone is the saver's own switch.
        if (*rest == ':' && ParseWindow(rest, false, parsed.window))
            parsed.command = SaverCommand::ConfigureOwned;
        return parsed;
    default:
        return parsed;
    }
}
