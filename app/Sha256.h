#pragma once
// SHA-256 of a file, as CMake's file(SHA256) writes it (64 lowercase hex digits), for the
// asset manifest's check of every file's contents.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class Sha256 {
public:
    Sha256();
    void add(const void* data, std::size_t size);
    // The digest in hex; the object is used up.
    std::string finishHex();

    // Nothing when the file cannot be read.
    static std::optional<std::string> ofFile(const std::filesystem::path& path);

private:
    void block(const std::uint8_t* p);

    std::uint32_t state_[8];
    std::uint8_t pending_[64];
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};
