// The message filter of Windows 3.1 over the Win32 hook chain: the saver's
// filter gets the message record itself, and the next filter is the chain's.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

HOOKPROC MessageFilter = nullptr;
HHOOK MessageFilterHook = nullptr;

LRESULT CALLBACK MessageFilterEntry(int code, UINT_PTR wParam, LONG_PTR lParam)
{
    return MessageFilter(code, LOWORD(wParam), reinterpret_cast<LPMSG>(lParam));
}

}  // namespace

HOOKPROC SetWindowsHook(int filterType, HOOKPROC filter)
{
    // One message filter, the program's own thread's.
    if (filterType != WH_MSGFILTER || MessageFilterHook)
        return nullptr;
    MessageFilter = filter;
    MessageFilterHook = ::SetWindowsHookExA(WH_MSGFILTER, MessageFilterEntry, nullptr, ::GetCurrentThreadId());
    return nullptr;
}

BOOL UnhookWindowsHook(int filterType, HOOKPROC filter)
{
    if (filterType != WH_MSGFILTER || !MessageFilterHook || filter != MessageFilter)
        return FALSE;
    BOOL removed = ::UnhookWindowsHookEx(MessageFilterHook);
    MessageFilterHook = nullptr;
    MessageFilter = nullptr;
    return removed;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPMSG message, HOOKPROC*)
{
    return ::CallNextHookEx(MessageFilterHook, code, wParam, reinterpret_cast<LONG_PTR>(message));
}

}  // namespace win16
