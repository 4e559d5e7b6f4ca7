// A Windows directory of its own for one test, with helpers to lay out and
// read back profile files byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel_test {

// Sets (or, with null, unsets) an environment variable and restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A fresh empty folder, named by POCKMARK_WINDIR while it lives, removed with
// all it holds afterwards.
class TemporaryWindowsDirectory {
public:
    TemporaryWindowsDirectory();
    ~TemporaryWindowsDirectory();
    TemporaryWindowsDirectory(const TemporaryWindowsDirectory&) = delete;
    TemporaryWindowsDirectory& operator=(const TemporaryWindowsDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

    void write(std::string_view name, std::string_view bytes) const;
    // The file's bytes, or nothing when it does not exist.
    std::optional<std::string> read(std::string_view name) const;
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
    std::optional<ScopedEnvironment> windir_;
};

std::optional<std::string> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kernel_test
