// The "Windows directory", where profile files such as "control.ini" live:
// POCKMARK_WINDIR, else $XDG_CONFIG_HOME/pockmark, else ~/.config/pockmark.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// Read from the environment on every call, so a change takes effect at once.
std::string WindowsDirectory();

// Creates the Windows directory and its missing parents, each with mode 0700.
// True when it exists afterwards; otherwise problem says why.
bool CreateWindowsDirectory(std::string& problem);

// A file name without a '/' lives in the Windows directory; a name with a
// directory is used as given, as Windows does with a path.
bool IsInWindowsDirectory(std::string_view fileName);
std::string ProfilePath(std::string_view fileName);

}  // namespace kernel
