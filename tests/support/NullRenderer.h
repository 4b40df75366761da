#pragma once
// A renderer that draws nothing; tests derive from it to record the one call they look at.
#include "engine/io/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    Size getSurfaceSize() const override { return {1024, 680}; }
    void drawTexture(Texture*, const Rect&, Size, const AffineTransform&, Color4B, BlendMode) override {}
    void drawTriangles(Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendMode) override {}
    RefPtr<Texture> createTexture(const Image&) override { return nullptr; }
    RefPtr<Texture> createTargetTexture(int, int) override { return nullptr; }
    void pushTarget(Texture*, bool, Color4B) override {}
    void popTarget() override {}
    bool readPixels(Texture*, Image&) override { return false; }
};

}  // namespace engine
