// The relay trace (POCKMARK_TRACE): one line for every Windows service that
// the saver's own code calls, in call order, with its arguments and result.
//
// Every service opens a relay::Call. Only the outermost call counts: a service
// that the platform calls on its own behalf is not the saver's and stays out of
// the trace. When the platform calls back into the saver (a window, dialog or
// hook procedure), an AppCallback makes the saver's calls count again.
//
// A line is written once its call has returned, but lines keep the order in
// which the calls began, so a call that runs a modal loop is listed before the
// calls made inside it.
#pragma once

#include "win31.h"

#include <string>
#include <string_view>

namespace kernel::relay {

// Starts tracing into the file, or stops when path is null or empty.
// Returns false when the file cannot be opened, with the reason in error.
// A write that fails later is said on standard error, and tracing stops.
bool Open(const char* path, std::string* error = nullptr);
// Writes whatever is still waiting (calls that never returned get "= ?").
void Close();
bool Enabled();

// Says what a service has just written into memory: a password, whose text is
// then never written to the trace, or (secret false) anything else, which
// clears what the memory held before.
void MarkSecret(const void* address, std::size_t size, bool secret = true);
bool IsSecret(const void* address);
void ForgetSecrets();

// The name an exported procedure is shown by (GetProcAddress, MakeProcInstance).
void NameProcedure(const void* address, const char* name);

// Read by every service on every call, so kept where the calls can read them
// without a function call: with no trace written, a call costs a count.
namespace state {
inline int depth = 0;         // services entered and not left
inline bool writing = false;  // a trace file is open
}  // namespace state

class Call {
public:
    explicit Call(const char* name) : fromApp_(state::depth++ == 0)
    {
        if (fromApp_ && state::writing)
            begin(name);
    }
    ~Call()
    {
        --state::depth;
        if (traced())
            end();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // True when this call is the saver's own and is traced.
    bool traced() const { return slot_ >= 0; }
    // True when the saver made this call (traced or not), not the platform.
    bool fromApp() const { return fromApp_; }

    // Arguments, in order; each is a no-op unless traced.
    Call& num(long value) { return traced() ? addNum(value) : *this; }
    Call& hex(WORD handle) { return traced() ? addHex(handle) : *this; }
    // Quoted with C escapes; "***" when secret.
    Call& text(LPCSTR value) { return traced() ? addText(value) : *this; }
    // At most length bytes.
    Call& text(LPCSTR value, int length) { return traced() ? addText(value, length) : *this; }
    Call& secret() { return traced() ? addSecret() : *this; }  // "***"
    // A number or a text (MAKEINTRESOURCE).
    Call& name(LPCSTR resourceName) { return traced() ? addName(resourceName) : *this; }
    Call& point(const POINT& value) { return traced() ? addPoint(value) : *this; }
    Call& rect(const RECT& value) { return traced() ? addRect(value) : *this; }
    Call& proc(const void* address) { return traced() ? addProc(address) : *this; }
    Call& raw(std::string_view value) { return traced() ? addRaw(value) : *this; }

    // Results: record and pass through. A number that a call with a password
    // among its arguments gives back (a length, a comparison) could tell
    // something of the password, so it shows as "***" too.
    template <class T>
    T ret(T value)
    {
        if (traced())
            result_ = showsSecret_ ? std::string(kSecret) : std::to_string(static_cast<long long>(value));
        return value;
    }
    // A success flag, which tells nothing of the texts passed: always shown.
    BOOL retStatus(BOOL value)
    {
        if (traced())
            result_ = std::to_string(value);
        return value;
    }
    WORD retHex(WORD handle);
    template <class P>
    P retProc(P address)
    {
        if (traced())
            result_ = ProcText(reinterpret_cast<const void*>(address));
        return address;
    }
    void retRaw(std::string_view text);

    static std::string ProcText(const void* address);
    static std::string Hex(WORD handle);
    static std::string Quote(std::string_view text);

private:
    static constexpr std::string_view kSecret = "\"***\"";

    // The traced halves of the calls above.
    void begin(const char* name);
    void end();
    Call& addNum(long value);
    Call& addHex(WORD handle);
    Call& addText(LPCSTR value);
    Call& addText(LPCSTR value, int length);
    Call& addSecret();
    Call& addName(LPCSTR resourceName);
    Call& addPoint(const POINT& value);
    Call& addRect(const RECT& value);
    Call& addProc(const void* address);
    Call& addRaw(std::string_view value);
    void separate();
    void secretArgument();

    long slot_ = -1;
    bool showsSecret_ = false;
    bool fromApp_ = false;
    std::string args_;
    std::string result_;
    bool first_ = true;
};

// Makes the saver's calls count again while the platform runs a procedure of the saver.
class AppCallback {
public:
    AppCallback();
    ~AppCallback();
    AppCallback(const AppCallback&) = delete;
    AppCallback& operator=(const AppCallback&) = delete;

private:
    int savedDepth_;
};

// Marks the platform's own work outside any service (start-up, shut-down), so
// that the services it uses stay out of the trace.
class PlatformScope {
public:
    PlatformScope() { ++state::depth; }
    ~PlatformScope() { --state::depth; }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// True while the saver's code runs (not inside a platform service).
inline bool InApp() { return state::depth == 0; }

}  // namespace kernel::relay
