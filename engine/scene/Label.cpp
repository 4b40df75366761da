/*
 * Renders a string to pixels on the CPU as soon as the text is set, and makes a texture from them
 * only when one is needed. The constructor and setString run rasterize, which fills pixels_ and
 * sets the content size; draw or getTexture then creates the texture and drops the pixels.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace engine {
namespace {

std::string resolveFont(const std::string& file) {
    if (!file.empty()) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (!path.empty()) return path;
        logLine("missing font " + file + ", using DejaVu Sans");
    }
    return Label::kFallbackFont;
}

}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeRef<Label>(text, fontFile, fontSize);
}

Label::Label(std::string text, std::string fontFile, float fontSize)
    : text_(std::move(text)), fontFile_(std::move(fontFile)), fontSize_(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    fontPath_ = resolveFont(fontFile_);
    rasterize();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rasterize();
}

void Label::rasterize() {
    // Dropping the old texture first means that empty text or a failed rasterization leaves
    // nothing to draw, not the previous string.
    texture_.reset();
    textureDirty_ = true;
    pixels_ = Image();
    TextRasterizer* rasterizer = TextRasterizer::getInstance();
    if (!rasterizer || text_.empty()) {
        setContentSize({0, 0});
        return;
    }
    std::string error;
    if (!rasterizer->rasterize(text_, fontPath_, fontSize_, pixels_, &error)) {
        logLine("label \"" + text_ + "\": " + error);
        pixels_ = Image();
    }
    setContentSize({static_cast<float>(pixels_.getWidth()), static_cast<float>(pixels_.getHeight())});
}

Texture* Label::getTexture() {
    if (textureDirty_ && !pixels_.empty()) {
        // Without a renderer the pixels and the dirty flag are kept, so a later call or the next
        // draw can still make the texture.
        if (Renderer* renderer = NodeServices::get().getRenderer()) {
            texture_ = renderer->createTexture(pixels_);
            textureDirty_ = false;
            pixels_ = Image();
        }
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (opacity == 0) return;
    if (textureDirty_ && !pixels_.empty()) {
        texture_ = renderer.createTexture(pixels_);
        textureDirty_ = false;
        pixels_ = Image();
    }
    if (!texture_) return;
    // The size was taken from the pixels in rasterize, so it still holds here after they have been
    // released.
    const Size size = getContentSize();
    const Color3B c = getColor();
    renderer.drawTexture(texture_.get(), Rect(0, 0, size.width, size.height), size, nodeToWorld,
                         Color4B{c.r, c.g, c.b, opacity}, BlendMode::Normal);
}

}  // namespace engine
