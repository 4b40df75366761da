#pragma once
// RGBA pixels, rows from the top. Decoding refuses pictures over the byte and pixel
// limits before allocating them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    struct Limits {
        std::size_t maxBytes = 32u << 20;        // encoded size
        std::uint64_t maxPixels = 4096ull * 4096ull;
    };
    static Limits& limits();

    Image() = default;
    Image(int width, int height);  // transparent black

    static std::optional<Image> decodeFile(const std::string& path, std::string* error = nullptr);
    static std::optional<Image> decodeMemory(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    // The same with limits of the caller's, for pictures that come from outside the game.
    static std::optional<Image> decodeMemory(const std::uint8_t* data, std::size_t size, const Limits& limit,
                                             std::string* error = nullptr);
    // Whether the bytes are a whole PNG (every chunk inside the data, up to IEND) or JPEG
    // (from its start marker to its end marker), without decoding them: a file cut short is not.
    static bool isWhole(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    // The picture as PNG or JPEG bytes, or nothing (and `error` says why).
    std::optional<std::vector<std::uint8_t>> encode(bool jpeg, std::string* error = nullptr) const;
    // PNG or JPEG by the path's extension (".png", ".jpg", ".jpeg"); any other extension writes nothing.
    // Encoded in memory first, then written whole or not at all (writeWholeFile): a full disk
    // leaves no half picture. `errorCode` gets errno's number of a failed write (ENOSPC), else 0.
    bool writeFile(const std::string& path, std::string* error = nullptr, int* errorCode = nullptr) const;

    // The picture shrunk by a whole factor until its longer side is at most `maxSide`
    // (each pixel the average of a block, weighted by its opacity); a copy when it fits already.
    Image scaledToFit(int maxSide) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    std::uint8_t* getData() { return pixels_.data(); }
    const std::uint8_t* getData() const { return pixels_.data(); }
    std::size_t getDataSize() const { return pixels_.size(); }
    bool hasAlpha() const;  // any pixel not fully opaque
    bool empty() const { return pixels_.empty(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
