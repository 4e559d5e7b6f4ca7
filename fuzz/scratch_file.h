// A file of the fuzzer's own, rewritten with every input, for readers that
// take a path. It lies in a folder made for it under $TMPDIR (else /tmp),
// which goes when the fuzzer exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    // Replaces the file's contents; aborts when it cannot, as no result would mean anything.
    void write(const std::uint8_t* data, std::size_t size) const;

private:
    std::string folder_;
    std::string path_;
};

}  // namespace fuzz
