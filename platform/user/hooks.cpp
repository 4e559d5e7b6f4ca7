/*
 * Keeps the installed message filters in one shared list and runs the newest of them on a message.
 * Installing a filter hands back the one that was newest before, and a filter reaches that older
 * one by passing its address to DefHookProc. The chain is therefore walked by the filters
 * themselves, not by a loop here.
 */
#include "hooks.h"

#include "../kernel/relay.h"

#include <algorithm>
#include <vector>

namespace user {

namespace {

std::vector<HOOKPROC>& Filters()
{
    static std::vector<HOOKPROC> filters;  // the newest last
    return filters;
}

LRESULT CallFilter(HOOKPROC filter, int code, WPARAM wParam, LPMSG message)
{
    kernel::relay::AppCallback callback;
    return filter(code, wParam, message);
}

}  // namespace

bool RunMessageFilters(int code, MSG& msg)
{
    if (Filters().empty())
        return false;
    return CallFilter(Filters().back(), code, 0, &msg) != 0;
}

void ClearHooks() { Filters().clear(); }

std::size_t LiveHooks() { return Filters().size(); }

}  // namespace user

HOOKPROC SetWindowsHook(int filterType, HOOKPROC filter)
{
    kernel::relay::Call call("SetWindowsHook");
    call.num(filterType).proc(reinterpret_cast<const void*>(filter));
    // Other hook types and a null filter are refused with null, which is also what the first
    // successful install returns.
    if (filterType != WH_MSGFILTER || !filter)
        return call.retProc<HOOKPROC>(nullptr);
    auto& filters = user::Filters();
    // The one installed before this becomes the next in the chain; its address
    // is what the new filter passes on to DefHookProc.
    HOOKPROC previous = filters.empty() ? nullptr : filters.back();
    filters.push_back(filter);
    return call.retProc(previous);
}

BOOL UnhookWindowsHook(int filterType, HOOKPROC filter)
{
    kernel::relay::Call call("UnhookWindowsHook");
    call.num(filterType).proc(reinterpret_cast<const void*>(filter));
    auto& filters = user::Filters();
    // The search starts at the oldest entry, so a filter installed twice loses its earlier entry
    // first.
    auto it = std::find(filters.begin(), filters.end(), filter);
    if (filterType != WH_MSGFILTER || it == filters.end())
        return call.ret<BOOL>(FALSE);
    filters.erase(it);
    return call.ret<BOOL>(TRUE);
}

LRESULT DefHookProc(int code, WPARAM wParam, LPMSG message, HOOKPROC* nextFilter)
{
    kernel::relay::Call call("DefHookProc");
    call.num(code).num(wParam).raw(message ? "<MSG>" : "NULL").raw(nextFilter ? "<next>" : "NULL");
    // The end of the chain: with no older filter to ask, the message counts as not taken.
    if (!nextFilter || !*nextFilter)
        return call.ret<LRESULT>(0);
    return call.ret(user::CallFilter(*nextFilter, code, wParam, message));
}
