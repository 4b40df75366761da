#pragma once
// Text through stb_truetype, from the font files in the site's file tree: white glyphs on
// transparent pixels, lines broken only at the text's own line breaks, sized as the
// desktop's text is (the size is the font's em in pixels).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextRasterizer.h"

namespace engine::web {

class StbTextRasterizer : public TextRasterizer {
public:
    StbTextRasterizer();
    ~StbTextRasterizer() override;
    bool rasterize(const std::string& text, const std::string& fontPath, float size, Image& out,
                   std::string* error) override;

private:
    struct Font;
    const Font* font(const std::string& path, std::string* error);
    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine::web
