#pragma once
// A rectangle of one colour over its content size (the whole window by default), drawn as
// two untextured triangles: a dimmed backdrop costs a fill, not a stretched picture copy.
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static RefPtr<ColorLayer> create(Color4B color);
    explicit ColorLayer(Color4B color);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;

private:
    std::uint8_t alpha_;
};

}  // namespace engine
