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

class Call {
public:
    explicit Call(const char* name);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // True when this call is the saver's own and is traced.
    bool traced() const { return slot_ >= 0; }
    // True when the saver made this call (traced or not), not the platform.
    bool fromApp() const { return fromApp_; }

    // Arguments, in order; each is a no-op unless traced.
    Call& num(long value);
    Call& hex(WORD handle);
    Call& text(LPCSTR text);                 // quoted with C escapes; "***" when secret
    Call& text(LPCSTR text, int length);     // at most length bytes
    Call& secret();                          // "***"
    Call& name(LPCSTR resourceName);         // a number or a text (MAKEINTRESOURCE)
    Call& point(const POINT& point);
    Call& rect(const RECT& rect);
    Call& proc(const void* address);
    Call& raw(std::string_view text);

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
    PlatformScope();
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// True while the saver's code runs (not inside a platform service).
bool InApp();

}  // namespace kernel::relay
