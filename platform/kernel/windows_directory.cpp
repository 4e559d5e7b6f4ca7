/*
 * Works out the folder that holds profile files and creates it on request. ProfilePath joins a
 * bare file name to that folder, and CreateWindowsDirectory builds it one level at a time through
 * MakeDirectory. Nothing is cached: both ask WindowsDirectory, which reads the environment afresh.
 */
#include "windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kernel {

namespace {

// An environment variable that is set and not empty, else null.
const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string HomeDirectory()
{
    if (const char* home = Setting("HOME"))
        return home;
    // getpwuid returns storage that later calls may overwrite, so the folder is copied into the
    // returned string at once.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    return ".";
}

bool MakeDirectory(const std::string& path, std::string& problem)
{
    // EEXIST may also mean a plain file of that name, so the stat below decides.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    problem = path + " is not a folder";
    return false;
}

}  // namespace

std::string WindowsDirectory()
{
    if (const char* windir = Setting("POCKMARK_WINDIR"))
        return windir;
    // A relative XDG_CONFIG_HOME is not valid and is passed over.
    if (const char* config = Setting("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/pockmark";
    return HomeDirectory() + "/.config/pockmark";
}

bool CreateWindowsDirectory(std::string& problem)
{
    // The search starts at 1 to skip the root slash, and a doubled slash is passed over: "/a//b"
    // makes "/a", then "/a//b".
    std::string path = WindowsDirectory();
    // Each parent in turn, from the top down, then the directory itself.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (path[slash - 1] != '/' && !MakeDirectory(path.substr(0, slash), problem))
            return false;
    }
    return MakeDirectory(path, problem);
}

bool IsInWindowsDirectory(std::string_view fileName) { return fileName.find('/') == std::string_view::npos; }

std::string ProfilePath(std::string_view fileName)
{
    if (!IsInWindowsDirectory(fileName))
        return std::string(fileName);
    std::string directory = WindowsDirectory();
    // WindowsDirectory never returns an empty text, so back() is valid.
    if (directory.back() != '/')
        directory += '/';
    return directory + std::string(fileName);
}

}  // namespace kernel
