#include "input_script.h"

#include "code_page.h"
#include "input_file.h"
#include "key_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace display {

namespace {

using Type = InputEvent::Type;

// What is wrong with a line; empty when nothing is.
using Problem = std::string;

enum class Verb { Move, Down, Up, Click, Key, Text, Item, Shot };

struct VerbInfo {
    std::string_view name;
    Verb verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
};

constexpr std::array<VerbInfo, 8> kVerbs{{
    {"move", Verb::Move, 2, 2, "move X Y"},
    {"down", Verb::Down, 1, 1, "down B"},
    {"up", Verb::Up, 1, 1, "up B"},
    {"click", Verb::Click, 2, 3, "click X Y [B]"},
    {"key", Verb::Key, 1, 1, "key K"},
    {"text", Verb::Text, 1, 1, "text STRING"},
    {"item", Verb::Item, 1, 2, "item ID [PART]"},
    {"shot", Verb::Shot, 1, 1, "shot NAME"},
}};

constexpr std::array<std::string_view, 4> kScrollParts{"left", "right", "pageleft", "pageright"};
constexpr std::string_view kThumbPart = "thumb=";

// Longer shot names could not be files once ".png" is added.
constexpr std::size_t kMaxShotName = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes the next blank-separated word off the front of rest; empty at the end.
std::string_view NextWord(std::string_view& rest)
{
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The whole word as a decimal number of type T.
template <class T>
bool ParseNumber(std::string_view word, T& value)
{
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && stop == end;
}

const VerbInfo* FindVerb(std::string_view name)
{
    auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbInfo& v) { return v.name == name; });
    return verb == kVerbs.end() ? nullptr : &*verb;
}

Problem ParseButton(std::string_view word, int& button)
{
    if (word == "left")
        button = InputEvent::Left;
    else if (word == "right")
        button = InputEvent::Right;
    else if (word == "middle")
        button = InputEvent::Middle;
    else
        return "unknown button " + Quoted(word) + " (left, right or middle)";
    return {};
}

Problem AddMove(std::string_view x, std::string_view y, std::vector<InputEvent>& out)
{
    InputEvent move;
    move.type = Type::MouseMove;
    for (auto [word, value] : {std::pair{x, &move.x}, std::pair{y, &move.y}})
        if (!ParseNumber(word, *value))
            return "bad coordinate " + Quoted(word);
    out.push_back(move);
    return {};
}

Problem AddButton(Type type, std::string_view word, std::vector<InputEvent>& out)
{
    InputEvent press;
    press.type = type;
    Problem problem = ParseButton(word, press.button);
    if (problem.empty())
        out.push_back(press);
    return problem;
}

// A key down that types the stroke's character, then its key up.
void AddStroke(const KeyStroke& stroke, std::vector<InputEvent>& out)
{
    InputEvent down;
    down.type = Type::KeyDown;
    down.vk = stroke.vk;
    down.ch = stroke.ch;
    down.shift = stroke.shift;
    down.ctrl = stroke.ctrl;
    down.alt = stroke.alt;
    InputEvent up = down;
    up.type = Type::KeyUp;
    up.ch = 0;
    out.push_back(down);
    out.push_back(up);
}

// The script is UTF-8; each of its characters is typed as the one byte of
// the Windows character set that stands for it.
Problem AddText(std::string_view utf8, std::vector<InputEvent>& out)
{
    std::vector<std::optional<char>> typed = Cp1252FromUtf8(utf8);
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (!typed[i])
            return "character " + std::to_string(i + 1) + " of the text is not UTF-8 for a character of code page 1252";
    for (std::optional<char> ch : typed)
        AddStroke(KeyForChar(*ch), out);
    return {};
}

// A scroll-bar part in its one spelling ("thumb=007" becomes "thumb=7").
std::optional<std::string> ScrollPart(std::string_view word)
{
    if (std::find(kScrollParts.begin(), kScrollParts.end(), word) != kScrollParts.end())
        return std::string(word);
    int position = 0;
    if (word.starts_with(kThumbPart) && ParseNumber(word.substr(kThumbPart.size()), position))
        return std::string(kThumbPart) + std::to_string(position);
    return std::nullopt;
}

Problem AddItem(const std::vector<std::string_view>& args, std::vector<InputEvent>& out)
{
    InputEvent click;
    click.type = Type::ItemClick;
    if (!ParseNumber(args[0], click.item))
        return "bad control id " + Quoted(args[0]);
    if (args.size() > 1) {
        std::optional<std::string> part = ScrollPart(args[1]);
        if (!part)
            return "unknown scroll bar part " + Quoted(args[1]) + " (left, right, pageleft, pageright or thumb=N)";
        click.part = *part;
    }
    out.push_back(click);
    return {};
}

// A name that stays inside the shot folder: letters, digits, '-', '_' and
// '.', not starting with '.'.
bool IsPlainFileName(std::string_view name)
{
    auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    };
    return !name.empty() && name.size() <= kMaxShotName && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), plain);
}

// The events one line stands for; its arguments are already counted.
Problem Expand(Verb verb, const std::vector<std::string_view>& args, std::vector<InputEvent>& out)
{
    switch (verb) {
    case Verb::Move:  // the mouse goes to (X, Y)
        return AddMove(args[0], args[1], out);
    case Verb::Down:  // a button goes down where the mouse is
        return AddButton(Type::ButtonDown, args[0], out);
    case Verb::Up:  // a button comes up where the mouse is
        return AddButton(Type::ButtonUp, args[0], out);
    case Verb::Click: {  // the mouse goes there, then the button goes down and up
        std::string_view button = args.size() > 2 ? args[2] : "left";
        Problem problem = AddMove(args[0], args[1], out);
        if (problem.empty())
            problem = AddButton(Type::ButtonDown, button, out);
        if (problem.empty())
            problem = AddButton(Type::ButtonUp, button, out);
        return problem;
    }
    case Verb::Key: {  // one named key, pressed and released
        std::optional<KeyStroke> stroke = KeyFromName(args[0]);
        if (!stroke)
            return "unknown key " + Quoted(args[0]);
        AddStroke(*stroke, out);
        return {};
    }
    case Verb::Text:  // every character typed on its key
        return AddText(args[0], out);
    case Verb::Item:  // a click on a control of the active dialog
        return AddItem(args, out);
    case Verb::Shot: {  // a screenshot into the shot folder
        if (!IsPlainFileName(args[0]))
            return "bad shot name " + Quoted(args[0]) + " (letters, digits, '-', '_' and '.', not first)";
        InputEvent shot;
        shot.type = Type::Shot;
        shot.part = std::string(args[0]);
        out.push_back(shot);
        return {};
    }
    }
    return "unhandled event";
}

// Adds the events of one line (nothing for a blank line or a comment).
// previousTime is the time of the last line with events.
Problem ReadLine(std::string_view line, DWORD& previousTime, std::vector<ScriptEvent>& events)
{
    std::string_view rest = line;
    std::string_view timeWord = NextWord(rest);
    if (timeWord.empty() || timeWord.front() == '#')
        return {};

    DWORD time = 0;
    if (!ParseNumber(timeWord, time))
        return "bad time " + Quoted(timeWord) + " (milliseconds expected)";
    if (time < previousTime)
        return "time " + std::to_string(time) + " comes before the time of the line above, " +
               std::to_string(previousTime);

    std::string_view verbWord = NextWord(rest);
    if (verbWord.empty())
        return "missing event after the time";
    const VerbInfo* verb = FindVerb(verbWord);
    if (!verb)
        return "unknown event " + Quoted(verbWord);

    std::vector<std::string_view> args;
    if (verb->verb == Verb::Text) {
        // The rest of the line after the one blank that ends the word "text".
        if (rest.size() > 1)
            args.push_back(rest.substr(1));
    } else {
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest))
            args.push_back(word);
    }
    if (args.size() < verb->minArgs)
        return "missing arguments (" + std::string(verb->usage) + ")";
    if (args.size() > verb->maxArgs)
        return "unexpected " + Quoted(args[verb->maxArgs]) + " after " + std::string(verb->usage);

    std::vector<InputEvent> expanded;
    Problem problem = Expand(verb->verb, args, expanded);
    if (!problem.empty())
        return problem;
    for (InputEvent& event : expanded)
        events.push_back(ScriptEvent{time, std::move(event)});
    previousTime = time;
    return {};
}

}  // namespace

InputScript ParseInputScript(std::string_view text, std::string_view fileName)
{
    InputScript script;
    DWORD previousTime = 0;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Problem problem = ReadLine(line, previousTime, script.events);
        if (problem.empty() && script.events.size() > kMaxScriptEvents)
            problem = "more than " + std::to_string(kMaxScriptEvents) + " events";
        if (!problem.empty())
            return InputScript{{}, std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem};
    }
    return script;
}

InputScript LoadInputScript(const std::string& path)
{
    std::string text;
    std::string error;
    if (!ReadInputFile(path, kMaxScriptBytes, "the input script", text, error))
        return InputScript{{}, error};
    return ParseInputScript(text, path);
}

}  // namespace display
