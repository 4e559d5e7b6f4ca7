// What SDL's video start-up is given in the environment: a session bus
// that is not started for it, and a compose cache of the program's own,
// only where the user set neither, and nothing of it left afterwards.
#include "display/sdl_start_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace display_test {
namespace {

// The variables that the test changes. One that is set there but not listed here would stay
// changed for later tests in the process.
constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XCOMPOSECACHE", "XDG_CACHE_HOME", "HOME"};

// Keeps an unset variable, nullopt, apart from one that is set but empty. The value is copied
// because a later setenv or unsetenv may invalidate getenv's pointer.
std::optional<std::string> Get(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The reverse of Get: nullopt removes the variable, and a value replaces the one there.
void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

class SdlStartEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            saved_[i] = Get(kNames[i]);
        // An array and not a pointer to a literal, since mkdtemp writes the final name into it.
        char pattern[] = "/tmp/pockmark-start-env-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // A cache home at this path cannot hold directories, so making the cache there has to
        // fail.
        std::ofstream(dir_ + "/file") << "not a directory";
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            Put(kNames[i], saved_[i]);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    // Goes by the same index as kNames.
    std::optional<std::string> saved_[std::size(kNames)];
    std::string dir_;
};

TEST_F(SdlStartEnvironmentTest, SetsOnlyWhatTheUserLeftUnsetAndTakesItAwayAfterwards)
{
    // Paths are relative to the test's directory; "" stands for the directory itself.
    const struct {
        const char* what;
        // What the user has set; an empty optional is an unset variable.
        std::optional<std::string> bus, cache, cacheHome, home;
        std::optional<std::string> busDuring, cacheDuring;  // cacheDuring relative to the directory
    } cases[] = {
        {"nothing set", {}, {}, "/x", {}, "disabled:", "/x/pockmark/compose"},
        {"only HOME", {}, {}, {}, "/h", "disabled:", "/h/.cache/pockmark/compose"},
        {"the user's bus and cache", "unix:path=/run/bus", "/mine", "/x", {}, "unix:path=/run/bus", "/mine"},
        {"an empty bus address and cache", "", "", "/x", {}, "", ""},
        {"a cache home that is a file", {}, {}, "/file", {}, "disabled:", {}},
        {"no home at all", {}, {}, {}, {}, "disabled:", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves a case's absolute path into the test's directory, so "/x" becomes dir_ + "/x".
        // Unset values and paths under /run, such as a bus socket's, pass unchanged.
        auto inDir = [this](const std::optional<std::string>& path) {
            return path && path->starts_with("/") && !path->starts_with("/run") ? std::optional(dir_ + *path) : path;
        };
        Put("DBUS_SESSION_BUS_ADDRESS", c.bus);
        Put("XCOMPOSECACHE", inDir(c.cache));
        Put("XDG_CACHE_HOME", inDir(c.cacheHome));
        Put("HOME", inDir(c.home));
        {
            // Lives only to the end of this block; the checks after it see what its destructor
            // leaves.
            display::SdlStartEnvironment environment;
            EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), c.busDuring);
            EXPECT_EQ(Get("XCOMPOSECACHE"), inDir(c.cacheDuring));
            // Only a cache directory chosen by the class must exist; the user's own is merely
            // named.
            if (c.cacheDuring && !c.cache) {
                struct stat info{};
                ASSERT_EQ(stat(inDir(c.cacheDuring)->c_str(), &info), 0);
                EXPECT_TRUE(S_ISDIR(info.st_mode));
                // The mask drops the file type bits, leaving access for the owner alone.
                EXPECT_EQ(info.st_mode & 0777, 0700u);
            }
        }
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), c.bus);
        EXPECT_EQ(Get("XCOMPOSECACHE"), inDir(c.cache));
    }
}

}  // namespace
}  // namespace display_test
