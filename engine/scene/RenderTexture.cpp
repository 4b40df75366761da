/*
 * Redirects the renderer's drawing into a texture and shows that texture through a child sprite.
 * begin pushes the texture as the render target and end pops it, with drawing_ recording that a
 * push is still open so that the two stay paired. Reading back goes through newImage, which
 * saveToFile builds on.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Clamps first, then rounds to the nearest byte: 0.5 gives 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = makeRef<RenderTexture>();
    if (!rt->init(width, height)) return nullptr;
    return rt;
}

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

// A target still pushed is popped here, so the renderer is not left drawing into a texture whose
// owner is gone.
RenderTexture::~RenderTexture() {
    if (drawing_) end();
}

bool RenderTexture::init(int width, int height) {
    Renderer* renderer = NodeServices::get().getRenderer();
    if (!renderer || width <= 0 || height <= 0) {
        logLine("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " render texture");
        return false;
    }
    texture_ = renderer->createTargetTexture(width, height);
    if (!texture_) return false;
    // The sprite fills the node; moving its anchor moves the picture against the node.
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setAnchorPoint({0, 0});
    sprite_->setPosition(0, 0);
    addChild(sprite_.get());
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

// A second begin before end is ignored, clear included, so one end always matches one push.
void RenderTexture::beginImpl(bool clear, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Renderer* renderer = NodeServices::get().getRenderer();
    if (!renderer || !texture_ || drawing_) return;
    renderer->pushTarget(texture_.get(), clear, Color4B{r, g, b, a});
    drawing_ = true;
}

void RenderTexture::begin() { beginImpl(false, 0, 0, 0, 0); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginImpl(true, channel(r), channel(g), channel(b), channel(a));
}

void RenderTexture::end() {
    Renderer* renderer = NodeServices::get().getRenderer();
    if (!drawing_ || !renderer) return;
    renderer->popTarget();
    drawing_ = false;
}

// Does nothing between begin and end; its own end would otherwise close the caller's drawing.
void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) return;
    beginWithClear(r, g, b, a);
    end();
}

Image RenderTexture::newImage() {
    Image image;
    Renderer* renderer = NodeServices::get().getRenderer();
    // A failed read may have left something in the image, so it is replaced by an empty one.
    if (renderer && texture_ && !renderer->readPixels(texture_.get(), image)) image = Image();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    const Image image = newImage();
    if (image.empty()) return false;
    return image.writeFile(path);
}

}  // namespace engine
