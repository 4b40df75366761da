/*
 * Fills the node's content rectangle with one colour, its alpha scaled by the opacity passed down,
 * as two untextured triangles.
 */
#include "engine/scene/ColorLayer.h"

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Color4B color) { return makeRef<ColorLayer>(color); }

ColorLayer::ColorLayer(Color4B color) : alpha_(color.a) { setColor({color.r, color.g, color.b}); }

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    // The product is computed as int, so it cannot wrap: 128 * 128 / 255 gives 64. Division rounds
    // down, so alpha 1 at opacity 254 becomes 0 and nothing is drawn.
    const auto alpha = static_cast<std::uint8_t>(alpha_ * opacity / 255);
    if (alpha == 0) return;
    const Size size = getContentSize();
    const Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, alpha};
    const std::vector<Vertex> corners = {
        {nodeToWorld.apply({0, 0}), {0, 1}, color},
        {nodeToWorld.apply({size.width, 0}), {1, 1}, color},
        {nodeToWorld.apply({size.width, size.height}), {1, 0}, color},
        {nodeToWorld.apply({0, size.height}), {0, 0}, color},
    };
    renderer.drawTriangles(nullptr, corners, {0, 1, 2, 0, 2, 3}, BlendMode::Normal);
}

}  // namespace engine
