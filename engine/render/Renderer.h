#pragma once
// What the scene graph draws through. The SDL backend implements it; nothing above
// platform/ knows SDL.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Image;

enum class BlendMode { Normal, Additive };

struct Vertex {
    Vec2 position;  // surface points, y up
    Vec2 uv;        // 0..1, v down from the texture's top
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame on the window (or offscreen surface) and clears it.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual Size getSurfaceSize() const = 0;

    // Draws the part `source` of the texture (texture points, origin top-left; times the
    // texture's content scale in pixels) over the rectangle (0,0)-(size)
    // placed by `toWorld` (surface points, y up), modulated by `tint`.
    virtual void drawTexture(Texture* texture, const Rect& source, Size size, const AffineTransform& toWorld,
                             Color4B tint, BlendMode blend) = 0;
    // Triangles in surface points; `texture` may be null for plain colour.
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend) = 0;

    // A frame's window draws made before `cover` is reached are hidden under it (an opaque
    // picture over the whole window): a renderer may leave them out, keeping what it learns
    // from them. Draws into a target are always made. Until the end of the frame.
    void hideWindowDrawsUntil(const void* cover) { hiddenUntil_ = cover; }
    void reach(const void* node) {
        if (node == hiddenUntil_) hiddenUntil_ = nullptr;
    }
    bool windowDrawsHidden() const { return hiddenUntil_ != nullptr; }

    // Whether a scaled copy costs pixel work on the CPU every frame (a software renderer): the
    // texture cache then gives pictures the size they are drawn at once, when they load.
    virtual bool scalesOnCpu() const { return false; }

    // One pixel per point; a caller that knows better sets the texture's content scale.
    virtual RefPtr<Texture> createTexture(const Image& image) = 0;
    // A texture that can be drawn into (render texture).
    virtual RefPtr<Texture> createTargetTexture(int width, int height) = 0;
    // Drawing goes into `target` until the matching popTarget.
    virtual void pushTarget(Texture* target, bool clear, Color4B clearColor) = 0;
    virtual void popTarget() = 0;
    // Reads a target texture back, rows from the top.
    virtual bool readPixels(Texture* target, Image& out) = 0;

private:
    const void* hiddenUntil_ = nullptr;
};

}  // namespace engine
