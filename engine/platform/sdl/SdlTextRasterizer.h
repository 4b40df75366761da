#pragma once
// Text through SDL_ttf; opened fonts are kept per file and size.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/TextRasterizer.h"

namespace engine::sdl {

class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    bool ready() const { return ready_; }
    bool rasterize(const std::string& text, const std::string& fontPath, float size, Image& out,
                   std::string* error) override;

private:
    TTF_Font* font(const std::string& path, int size, std::string* error);

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool ready_ = false;
};

}  // namespace engine::sdl
