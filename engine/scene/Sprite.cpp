#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

void Sprite::setTexture(const std::string& file) {
    // The cache logs a missing picture once; the sprite stays, empty.
    RefPtr<Texture> texture = TextureCache::getInstance()->addImage(file);
    adoptTexture(texture.get());
    pictureName_ = file;
}

void Sprite::setTexture(RefPtr<Texture> texture) {
    adoptTexture(texture);
    pictureName_.clear();
}

void Sprite::adoptTexture(RefPtr<Texture> texture) {
    texture_ = texture;
    // In points: a denser picture keeps the size of its 1x one.
    const Size size = texture ? texture->getContentSize() : Size{0, 0};
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    const Size size = getContentSize();
    AffineTransform t = nodeToWorld;
    // A flip mirrors the picture inside its own rectangle.
    if (flippedX_) t = t * AffineTransform{-1, 0, 0, 1, size.width, 0};
    if (flippedY_) t = t * AffineTransform{1, 0, 0, -1, 0, size.height};
    const Color3B c = getColor();
    renderer.drawTexture(texture_.get(), textureRect_, size, t, Color4B{c.r, c.g, c.b, opacity}, blend_);
}

bool Sprite::hidesArea(const AffineTransform& t, std::uint8_t opacity, const Rect& area) const {
    if (!texture_ || !texture_->isOpaque() || opacity != 255 || blend_ != BlendMode::Normal) return false;
    if (t.b != 0 || t.c != 0) return false;  // turned or skewed
    const Size size = getContentSize();
    const float x0 = std::min(t.tx, t.tx + t.a * size.width), x1 = std::max(t.tx, t.tx + t.a * size.width);
    const float y0 = std::min(t.ty, t.ty + t.d * size.height), y1 = std::max(t.ty, t.ty + t.d * size.height);
    // Within half a pixel: a copy reaches the pixels whose centres it covers.
    constexpr float kHalfPixel = 0.5f;
    return x0 <= area.getMinX() + kHalfPixel && x1 >= area.getMaxX() - kHalfPixel &&
           y0 <= area.getMinY() + kHalfPixel && y1 >= area.getMaxY() - kHalfPixel;
}

}  // namespace engine
