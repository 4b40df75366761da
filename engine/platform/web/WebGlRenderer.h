#pragma once
// engine::Renderer on WebGL (2 where the browser has it, 1 otherwise), through the GLES2
// subset both share. Quads and triangles are batched until the texture, the blend or the
// target changes. Colours blend as the desktop's renderer blends them: straight (not
// premultiplied) alpha, so render targets hold colours times their alpha and read-back
// divides it out again.
#include <GLES2/gl2.h>

#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::web {

class WebGlRenderer;

class WebGlTexture : public Texture {
public:
    WebGlTexture(WebGlRenderer* owner, GLuint handle, GLuint framebuffer, int width, int height, bool opaque);
    ~WebGlTexture() override;
    GLuint handle() const { return handle_; }
    bool isTarget() const { return framebuffer_ != 0; }

private:
    friend class WebGlRenderer;
    WebGlRenderer* owner_;
    GLuint handle_;
    GLuint framebuffer_;
};

class WebGlRenderer : public Renderer {
public:
    // `logicalSize` is the engine's window size in points, one point a drawing-buffer pixel.
    explicit WebGlRenderer(Size logicalSize);
    ~WebGlRenderer() override;
    // Shaders, buffers and the white texture; false (with `error`) when WebGL refuses them.
    bool init(std::string* error);

    void beginFrame() override;
    void endFrame() override;
    Size getSurfaceSize() const override;

    void drawTexture(Texture* texture, const Rect& source, Size size, const AffineTransform& toWorld, Color4B tint,
                     BlendMode blend) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend) override;

    RefPtr<Texture> createTexture(const Image& image) override;
    RefPtr<Texture> createTargetTexture(int width, int height) override;
    void pushTarget(Texture* target, bool clear, Color4B clearColor) override;
    void popTarget() override;
    bool readPixels(Texture* target, Image& out) override;

    // The window's frame as drawn so far, rows from the top.
    bool readFrame(Image& out);
    // Deletes every backend texture; the Texture objects stay but draw nothing.
    void releaseTextures();

private:
    friend class WebGlTexture;
    enum class Blend { None, Normal, Additive };
    struct GlVertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    void forget(WebGlTexture* t) { live_.erase(t); }
    void flush();
    void use(GLuint texture, Blend blend);
    void bindSurface();
    Size surfacePixels() const;

    Size logicalSize_;
    GLuint program_ = 0;
    GLuint buffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint white_ = 0;
    GLint projection_ = -1;
    std::vector<RefPtr<WebGlTexture>> targets_;  // pushed render targets, innermost last
    std::unordered_set<WebGlTexture*> live_;
    std::vector<GlVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    GLuint batchTexture_ = 0;
    Blend batchBlend_ = Blend::Normal;
};

}  // namespace engine::web
