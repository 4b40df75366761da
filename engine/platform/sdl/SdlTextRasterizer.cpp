/*
 * Renders text to an RGBA image with SDL_ttf. A rasterize call rounds the size to whole points,
 * takes the font from the cache or opens it, draws the text and copies the converted surface into
 * the caller's Image. Open fonts live until the rasterizer is destroyed. Failures return false,
 * with a message if the caller passed an error string.
 */
#include "engine/platform/sdl/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/io/Image.h"

namespace engine::sdl {

SdlTextRasterizer::SdlTextRasterizer() { ready_ = TTF_Init() == 0; }

// Fonts have to be closed before TTF_Quit shuts the library down. If start-up failed, rasterize
// never opened one and the map is empty.
SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::font(const std::string& path, int size, std::string* error) {
    const auto key = std::make_pair(path, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (error) *error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    fonts_.emplace(key, f);
    return f;
}

bool SdlTextRasterizer::rasterize(const std::string& text, const std::string& fontPath, float size, Image& out,
                                  std::string* error) {
    if (!ready_) {
        if (error) *error = "the font library did not start";
        return false;
    }
    const int points = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* f = font(fontPath, points, error);
    if (!f) return false;
    // Tested after the font, so a font that cannot be opened fails even for empty text.
    if (text.empty()) {
        out = Image();
        return true;
    }
    // Wrapping at width 0 breaks only at the text's own line breaks.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) {
        if (error) *error = std::string("cannot draw text: ") + TTF_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        if (error) *error = std::string("cannot convert text: ") + SDL_GetError();
        return false;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may exceed width * 4, while the image's rows
    // are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.getData() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

}  // namespace engine::sdl
