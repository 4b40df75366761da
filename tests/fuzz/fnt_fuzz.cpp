// Bitmap font descriptions: a malformed one names its line, an accepted one only points
// at pages it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/BitmapLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont font;
    std::string error;
    if (!engine::BitmapFont::parse(text, font, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (font.pages.empty()) std::abort();
    for (const auto& [id, glyph] : font.glyphs)
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= font.pages.size()) std::abort();
    return 0;
}
