// One line of the relay trace, taken apart: "Name(arg, arg, ...) = result".
#pragma once

#include <string>
#include <vector>

struct TracedCall {
    std::string name;
    std::vector<std::string> args;
    // Stays empty when the line has no " = " after its arguments.
    std::string result;
};

// Arguments split at the commas outside records ({...}) and quoted texts.
inline TracedCall ParseTracedCall(const std::string& line)
{
    TracedCall call;
    const std::size_t open = line.find('(');
    call.name = line.substr(0, open);
    // Without a parenthesis the whole line has become the name, because substr accepts npos as a
    // length.
    if (open == std::string::npos)
        return call;
    int depth = 0;
    bool quoted = false;
    std::string arg;
    std::size_t i = open + 1;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            arg += c;
            // A backslash takes the next character with it, so an escaped quotation mark does not
            // end the text.
            if (c == '\\' && i + 1 < line.size())
                arg += line[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == ')' && depth == 0)
            break;
        // Commas inside braces belong to the argument: "F({1, 2}, 3)" gives "{1, 2}" and "3".
        if (c == ',' && depth == 0) {
            call.args.push_back(arg);
            arg.clear();
            continue;
        }
        if (c == ' ' && arg.empty())
            continue;
        if (c == '"')
            quoted = true;
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        arg += c;
    }
    // "F()" gives no arguments, while "F(a, )" gives "a" and an empty one.
    if (!arg.empty() || !call.args.empty())
        call.args.push_back(arg);
    // The search starts where the argument scan stopped, so a " = " inside a quoted argument is
    // not taken for the result.
    const std::size_t equals = line.find(" = ", i);
    if (equals != std::string::npos)
        call.result = line.substr(equals + 3);
    return call;
}

inline std::vector<TracedCall> ParseTracedCalls(const std::vector<std::string>& lines)
{
    std::vector<TracedCall> calls;
    for (const std::string& line : lines)
        calls.push_back(ParseTracedCall(line));
    return calls;
}

inline std::vector<std::string> CallNames(const std::vector<TracedCall>& calls)
{
    std::vector<std::string> names;
    for (const TracedCall& call : calls)
        names.push_back(call.name);
    return names;
}
