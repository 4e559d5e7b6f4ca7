// What SDL's video start-up finds in the environment, so that it does not
// spend the saver's first frame on work that gives the user nothing:
//
//   - without a session bus (DBUS_SESSION_BUS_ADDRESS unset), libdbus would
//     start one of its own for SDL's input-method lookup (dbus-launch, and a
//     bus daemon left behind), where no input method can be listening yet;
//     the address is "disabled:" instead, so the lookup ends at once;
//   - Xlib parses the locale's compose table (dead keys, Compose sequences)
//     each time an input method opens, unless a cache directory is named
//     (XCOMPOSECACHE): where the user names none, the program's own under
//     $XDG_CACHE_HOME (else ~/.cache) is named, made when missing. The
//     table is the same; only the parse is kept.
//
// A variable the user set, even to nothing, is left as it is. What was set is taken away
// again when the object goes, so that nothing the program starts sees it.
#pragma once

#include <string>
#include <vector>

namespace display {

class SdlStartEnvironment {
public:
    SdlStartEnvironment();
    ~SdlStartEnvironment();
    SdlStartEnvironment(const SdlStartEnvironment&) = delete;
    SdlStartEnvironment& operator=(const SdlStartEnvironment&) = delete;

private:
    // Sets name to value unless the user has set it.
    void setUnlessGiven(const char* name, const std::string& value);

    std::vector<std::string> set_;  // the names set here
};

// The directory named for Xlib's compose cache: "pockmark/compose" under
// XDG_CACHE_HOME, else under HOME's ".cache"; empty when neither is set.
std::string ComposeCacheDirectory();

}  // namespace display
