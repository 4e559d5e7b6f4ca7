/*
 * Holds trace lines in memory until they can be written in call order. A traced call appends an
 * unfinished line to one shared queue, gathers its arguments and result in its own strings, and
 * joins them into that line when it ends. Finished lines leave from the front of the queue, so a
 * call still running holds back those begun after it. The same shared state remembers which memory
 * ranges hold secrets, consulted before a text is quoted, and the names that procedures are shown
 * by.
 */
#include "relay.h"

#include "clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

namespace kernel::relay {

namespace {

struct Line {
    std::string text;
    bool done = false;
};

struct Trace {
    std::FILE* file = nullptr;
    std::string path;
    std::deque<Line> lines;  // calls begun but not yet written
    long firstSlot = 0;      // slot number of lines.front()
    // Start of a secret range mapped to its size in bytes; entries outlive a stopped trace.
    std::map<const void*, std::size_t> secrets;
    std::map<const void*, std::string> procNames;
};

Trace& State()
{
    static Trace trace;
    return trace;
}

// Stops tracing. A trace that could not be written whole (error, an errno
// value, or a failing close) is said, once.
void Stop(Trace& t, int error)
{
    // Closing writes out what is still buffered, so it can fail too; an error passed in takes
    // precedence.
    if (std::fclose(t.file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        std::fprintf(stderr, "pockmark: cannot write the trace file %s: %s; the trace stops here\n", t.path.c_str(),
                     std::strerror(error));
    // Calls still running find no file in end() and drop their text.
    t.file = nullptr;
    state::writing = false;
    t.lines.clear();
    t.firstSlot = 0;
}

// Writes finished lines from the front up to the first unfinished one. If B ends inside A, nothing
// is written until A ends, then both go out. A write error stops the trace, so t.file may be null
// afterwards.
void FlushDone(Trace& t)
{
    int error = 0;
    while (!t.lines.empty() && t.lines.front().done) {
        if ((std::fputs(t.lines.front().text.c_str(), t.file) < 0 || std::fputc('\n', t.file) == EOF) && !error)
            error = errno;
        t.lines.pop_front();
        ++t.firstSlot;
    }
    if (std::fflush(t.file) != 0 && !error)
        error = errno;
    if (error)
        Stop(t, error);
}

}  // namespace

bool Open(const char* path, std::string* error)
{
    Close();
    if (!path || !*path)
        return true;
    // Without waiting: a FIFO that nothing reads fails at once (ENXIO) instead
    // of hanging the start; once open, writes wait as usual.
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    std::FILE* file = nullptr;
    if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "w");
    if (!file) {
        // Saved at once, because building the message or closing the descriptor may change errno.
        const int reason = errno;
        if (error)
            *error = "cannot write the trace file " + std::string(path) + ": " +
                     (reason == ENXIO ? std::string("it is a FIFO that nothing reads") : std::strerror(reason));
        // No stream took over the descriptor, so it is closed here.
        if (fd >= 0)
            close(fd);
        return false;
    }
    State().file = file;
    State().path = path;
    state::writing = true;
    return true;
}

void Close()
{
    Trace& t = State();
    if (!t.file)
        return;
    for (Line& line : t.lines) {
        if (!line.done)
            line.text += " = ?";
        line.done = true;
    }
    FlushDone(t);
    // A failed write in FlushDone has already closed the file and cleared the pointer.
    if (t.file)
        Stop(t, 0);
}

bool Enabled() { return State().file != nullptr; }

void MarkSecret(const void* address, std::size_t size, bool secret)
{
    if (!address || !size)
        return;
    auto& secrets = State().secrets;
    auto* start = static_cast<const char*>(address);
    // Forgets ranges that start inside the new one: 16 bytes at 0x100 drop starts from 0x100 to
    // 0x10F.
    secrets.erase(secrets.lower_bound(address), secrets.lower_bound(start + size));
    if (secret)
        secrets[address] = size;
}

// Checks the nearest range starting at or below the address, so a pointer into the middle of a
// password counts too. A range of 16 bytes at 0x100 covers 0x10F but not 0x110.
bool IsSecret(const void* address)
{
    const auto& secrets = State().secrets;
    auto it = secrets.upper_bound(address);
    if (it == secrets.begin())
        return false;
    --it;
    auto* start = static_cast<const char*>(it->first);
    return static_cast<const char*>(address) < start + it->second;
}

void ForgetSecrets() { State().secrets.clear(); }

void NameProcedure(const void* address, const char* name) { State().procNames[address] = name; }

void Call::begin(const char* name)
{
    Trace& t = State();
    // Slot numbers keep counting as lines leave the front: with firstSlot 5 and two lines waiting,
    // this call gets 7, and finds its line at index 0 once those two are written.
    slot_ = t.firstSlot + static_cast<long>(t.lines.size());
    t.lines.push_back(Line{std::to_string(Now()) + " " + name + "(", false});
}

void Call::end()
{
    Trace& t = State();
    if (!t.file)
        return;
    long index = slot_ - t.firstSlot;
    if (index < 0 || index >= static_cast<long>(t.lines.size()))
        return;
    Line& line = t.lines[static_cast<std::size_t>(index)];
    line.text += args_ + ")" + (result_.empty() ? std::string() : " = " + result_);
    line.done = true;
    FlushDone(t);
}

void Call::secretArgument()
{
    separate();
    args_ += kSecret;
    // Makes ret() hide the result as well.
    showsSecret_ = true;
}

void Call::separate()
{
    if (!first_)
        args_ += ", ";
    first_ = false;
}

Call& Call::addNum(long value)
{
    separate();
    args_ += std::to_string(value);
    return *this;
}

std::string Call::Hex(WORD handle)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04X", handle);
    return buffer;
}

Call& Call::addHex(WORD handle)
{
    separate();
    args_ += Hex(handle);
    return *this;
}

std::string Call::Quote(std::string_view text)
{
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up do not turn negative: 0xE9 is written as \xE9.
    for (unsigned char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

Call& Call::addText(LPCSTR value)
{
    if (value && IsSecret(value)) {
        secretArgument();
        return *this;
    }
    separate();
    args_ += value ? Quote(value) : std::string("NULL");
    return *this;
}

Call& Call::addText(LPCSTR value, int length)
{
    // The whole-text form handles these: NULL, the secret mark, or the full text for a negative
    // length.
    if (!value || IsSecret(value) || length < 0)
        return addText(value);
    std::string_view view(value);
    separate();
    args_ += Quote(view.substr(0, static_cast<std::size_t>(length)));
    return *this;
}

Call& Call::addSecret()
{
    secretArgument();
    return *this;
}

Call& Call::addName(LPCSTR resourceName)
{
    // Must come before addText, which would read the small number as an address.
    if (IS_INTRESOURCE(resourceName))
        return addNum(static_cast<long>(reinterpret_cast<std::uintptr_t>(resourceName)));
    return addText(resourceName);
}

Call& Call::addPoint(const POINT& p)
{
    separate();
    args_ += "{" + std::to_string(p.x) + ", " + std::to_string(p.y) + "}";
    return *this;
}

Call& Call::addRect(const RECT& r)
{
    separate();
    args_ += "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
             std::to_string(r.bottom) + "}";
    return *this;
}

// An unnamed procedure shows as "<proc>", which keeps raw addresses, different from run to run,
// out of the trace.
std::string Call::ProcText(const void* address)
{
    if (!address)
        return "NULL";
    const auto& names = State().procNames;
    auto it = names.find(address);
    return it == names.end() ? std::string("<proc>") : it->second;
}

Call& Call::addProc(const void* address)
{
    separate();
    args_ += ProcText(address);
    return *this;
}

Call& Call::addRaw(std::string_view value)
{
    separate();
    args_ += value;
    return *this;
}

// Unlike ret(), shows the value even after a secret argument.
WORD Call::retHex(WORD handle)
{
    if (traced())
        result_ = Hex(handle);
    return handle;
}

void Call::retRaw(std::string_view value)
{
    if (traced())
        result_ = value;
}

// At depth 0 the next Call counts as outermost. The destructor puts the old depth back, say 2, so
// the services still running count down correctly.
AppCallback::AppCallback() : savedDepth_(state::depth) { state::depth = 0; }

AppCallback::~AppCallback() { state::depth = savedDepth_; }

}  // namespace kernel::relay
