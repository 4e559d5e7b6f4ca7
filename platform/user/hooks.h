// Message filters installed with SetWindowsHook(WH_MSGFILTER).
#pragma once

#include "win31.h"

namespace user {

// Calls the newest filter; true when it answered nonzero (the message is taken).
bool RunMessageFilters(int code, MSG& msg);
void ClearHooks();
std::size_t LiveHooks();

}  // namespace user
