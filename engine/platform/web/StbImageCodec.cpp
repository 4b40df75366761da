/*
 * Turns PNG and JPEG bytes into engine pictures and back through stb, and registers the two
 * functions as the engine's codec. Both work on four bytes a pixel in memory. decode fills its
 * output only on success, while encode empties its output first and again on failure.
 */
#include "engine/platform/web/StbImageCodec.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine::web {
namespace {

// The quality SDL_image's JPEG writer is given on the desktop.
constexpr int kJpegQuality = 90;

bool decode(const std::uint8_t* data, std::size_t size, ImageFormat, Image& out, std::string* error) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = "the picture is too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the source has; the source's own count
    // lands in channels and goes unused.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return false;
    }
    Image image(w, h);
    std::memcpy(image.getData(), pixels, image.getDataSize());
    stbi_image_free(pixels);
    out = std::move(image);
    return true;
}

// The encoders call this repeatedly with pieces of the output, so it adds to the vector and never
// replaces it.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool encode(const Image& image, ImageFormat format, std::vector<std::uint8_t>& out, std::string* error) {
    out.clear();
    const int w = image.getWidth(), h = image.getHeight();
    const int ok = format == ImageFormat::Jpeg ? stbi_write_jpg_to_func(&append, &out, w, h, 4, image.getData(), kJpegQuality)
                                               : stbi_write_png_to_func(&append, &out, w, h, 4, image.getData(), w * 4);
    if (ok) return true;
    // A failed encode may already have appended some pieces.
    out.clear();
    if (error) *error = "cannot encode the picture";
    return false;
}

}  // namespace

void installImageCodec() { setImageCodec({&decode, &encode}); }

}  // namespace engine::web
