#include "sdl_start_environment.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace display {

namespace {

// Makes path and the directories above it, the new ones for the user
// alone; true when path is a directory at the end.
bool MakeDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ComposeCacheDirectory()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::string(cache) + "/pockmark/compose";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/pockmark/compose";
    return {};
}

SdlStartEnvironment::SdlStartEnvironment()
{
    setUnlessGiven("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    if (std::getenv("XCOMPOSECACHE"))
        return;
    // Without a directory to keep it in, the table is parsed as before.
    if (std::string directory = ComposeCacheDirectory(); !directory.empty() && MakeDirectories(directory))
        setUnlessGiven("XCOMPOSECACHE", directory);
}

SdlStartEnvironment::~SdlStartEnvironment()
{
    for (const std::string& name : set_)
        unsetenv(name.c_str());
}

void SdlStartEnvironment::setUnlessGiven(const char* name, const std::string& value)
{
    if (std::getenv(name))
        return;
    if (setenv(name, value.c_str(), 1) == 0)
        set_.push_back(name);
}

}  // namespace display
