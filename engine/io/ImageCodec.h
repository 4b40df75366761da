#pragma once
// The seam between Image (which checks sizes and limits) and the backend that turns
// encoded bytes into pixels and back. The backend installs itself when it starts, so
// the engine core never depends on the backend's libraries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image;

enum class ImageFormat { Png, Jpeg };

struct ImageCodec {
    // Fills `out` with RGBA8 rows from the top; the caller has already checked the limits.
    bool (*decode)(const std::uint8_t* data, std::size_t size, ImageFormat format, Image& out,
                   std::string* error) = nullptr;
    // Encodes into `out` (replaced), in memory: the caller decides where the bytes go.
    bool (*encode)(const Image& image, ImageFormat format, std::vector<std::uint8_t>& out, std::string* error) = nullptr;
};

void setImageCodec(const ImageCodec& codec);
const ImageCodec& getImageCodec();

}  // namespace engine
