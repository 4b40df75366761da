#pragma once
// A line of text in a TrueType font, drawn white and tinted by the node's colour.
#include <string>

#include "engine/io/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    // The font used when the named one cannot be found.
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `fontFile` is found through the search paths (or is a full path).
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    Label(std::string text, std::string fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    // The text as a texture (made on first draw or on this call); null for empty text.
    Texture* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;

private:
    void rasterize();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    float fontSize_;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
    Image pixels_;  // kept until the texture is made
};

}  // namespace engine
