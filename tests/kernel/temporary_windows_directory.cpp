/*
 * Gives a test a private folder and makes it the Windows directory by pointing POCKMARK_WINDIR at
 * it, so that profile calls with a bare file name land there. The folder is made first and the
 * variable set afterwards. On destruction the folder is removed first, and only then does the
 * member holding the variable restore its old value. Nested objects therefore work as long as they
 * end in reverse order. Files are read and written in binary mode, which keeps line ends and zero
 * bytes as they are.
 */
#include "temporary_windows_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kernel_test {

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name)
{
    // The old value is copied, because the pointer from getenv may become invalid once setenv
    // runs.
    if (const char* old = std::getenv(name))
        saved_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TemporaryWindowsDirectory::TemporaryWindowsDirectory()
{
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pockmark-windir-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    path_ = pattern;
    windir_.emplace("POCKMARK_WINDIR", path_.c_str());
}

TemporaryWindowsDirectory::~TemporaryWindowsDirectory()
{
    // Errors are dropped since a destructor must not throw. The owner's rights are restored first,
    // because a folder made read-only by a test could not be emptied.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryWindowsDirectory::write(std::string_view name, std::string_view bytes) const
{
    WriteBytes(file(name), bytes);
}

std::optional<std::string> TemporaryWindowsDirectory::read(std::string_view name) const
{
    return ReadBytes(file(name));
}

std::vector<std::string> TemporaryWindowsDirectory::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
}

}  // namespace kernel_test
