#pragma once
// Text in a bitmap font: the font's text description (".fnt": info, common, page, chars,
// char and kerning lines) and its page pictures; one quad per glyph.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

struct BitmapFont {
    struct Glyph {
        Rect source;  // in the page picture, pixels from the top-left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    float lineHeight = 0;
    float base = 0;
    std::vector<std::string> pages;  // picture files, relative to the .fnt's folder
    std::map<unsigned, Glyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, float> kerning;

    // Parses the text format; false (with `error` naming the line) when it is malformed.
    static bool parse(const std::string& text, BitmapFont& out, std::string* error);
};

class BitmapLabel : public Node {
public:
    // Null-free: a missing or malformed font gives one log line and a label that draws nothing.
    static RefPtr<BitmapLabel> create(const std::string& text, const std::string& fntFile);
    BitmapLabel(std::string text, std::string fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    bool hasFont() const { return font_ != nullptr; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;

private:
    struct Quad {
        int page = 0;
        Rect source;
        Vec2 origin;  // bottom-left in the label's space
    };
    void loadFont();
    void layout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<const BitmapFont> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<Quad> quads_;
};

}  // namespace engine
