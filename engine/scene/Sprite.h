#pragma once
// A picture on the scene graph. A missing picture leaves an empty sprite (and one log
// line naming it), never a crash.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    Sprite();
    ~Sprite() override;

    // Both set the content size to the new picture's size in points (0 × 0 when there is none).
    void setTexture(const std::string& file);
    void setTexture(RefPtr<Texture> texture);
    Texture* getTexture() const { return texture_.get(); }
    // The file the sprite shows, "" when it was given a texture.
    const std::string& getPictureName() const { return pictureName_; }

    // The part of the texture shown (texture points, origin top-left: pixels divided by the
    // texture's density); the content size follows.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;
    // An opaque picture, drawn upright at full opacity over all of the area.
    bool hidesArea(const AffineTransform& nodeToWorld, std::uint8_t opacity, const Rect& area) const override;

private:
    void adoptTexture(RefPtr<Texture> texture);

    RefPtr<Texture> texture_;
    std::string pictureName_;
    Rect textureRect_;
    BlendMode blend_ = BlendMode::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
