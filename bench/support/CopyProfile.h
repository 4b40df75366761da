/*
 * Stands in for the SDL renderer and keeps a list of what each draw of the current frame cost.
 * Texture and triangle draws go through one timing helper, which appends an entry in call order;
 * target switches, texture creation and pixel reads are forwarded untimed. The list starts empty
 * at each frame's beginning, so read it before the next one begins.
 */
#pragma once
// Where a frame's time goes, copy by copy: a renderer that passes every call on to the real
// one and flushes after each, so that each copy's pixel work is timed on its own. Slower than
// a batched frame as a whole; the shares are what it is for.
#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlRenderer.h"

namespace bench {

struct CopyTime {
    // Not owned: the entry does not keep the texture alive, so use the pointer only while
    // something else holds it.
    engine::Texture* texture = nullptr;
    std::string what;  // "copy WxH->WxH", "triangles N"
    double ms = 0;
};

class CopyProfile : public engine::Renderer {
public:
    explicit CopyProfile(engine::sdl::SdlRenderer* real) : real_(real) {}
    std::vector<CopyTime> copies;

    void beginFrame() override {
        copies.clear();
        real_->beginFrame();
    }
    void endFrame() override { real_->endFrame(); }
    engine::Size getSurfaceSize() const override { return real_->getSurfaceSize(); }
    void drawTexture(engine::Texture* texture, const engine::Rect& source, engine::Size size,
                     const engine::AffineTransform& toWorld, engine::Color4B tint, engine::BlendMode blend) override {
        // The size after the arrow is the box around the transformed rectangle: 100x50 turned a
        // quarter (a=0, b=1, c=-1, d=0) gives "50x100".
        timed(texture,
              "copy " + dims(texture->toPixels(source).size) + " -> " +
                  dims({size.width * std::abs(toWorld.a) + size.height * std::abs(toWorld.c),
                        size.width * std::abs(toWorld.b) + size.height * std::abs(toWorld.d)}),
              [&] { real_->drawTexture(texture, source, size, toWorld, tint, blend); });
    }
    void drawTriangles(engine::Texture* texture, const std::vector<engine::Vertex>& vertices,
                       const std::vector<int>& indices, engine::BlendMode blend) override {
        // The number is vertices, not triangles: a quad of 4 vertices and 6 indices reads
        // "triangles 4".
        timed(texture, "triangles " + std::to_string(vertices.size()),
              [&] { real_->drawTriangles(texture, vertices, indices, blend); });
    }
    bool scalesOnCpu() const override { return real_->scalesOnCpu(); }
    engine::RefPtr<engine::Texture> createTexture(const engine::Image& image) override { return real_->createTexture(image); }
    engine::RefPtr<engine::Texture> createTargetTexture(int w, int h) override { return real_->createTargetTexture(w, h); }
    void pushTarget(engine::Texture* target, bool clear, engine::Color4B color) override {
        real_->pushTarget(target, clear, color);
    }
    void popTarget() override { real_->popTarget(); }
    bool readPixels(engine::Texture* target, engine::Image& out) override { return real_->readPixels(target, out); }

private:
    static std::string dims(engine::Size s) {
        // Adding 0.5 before the cast rounds to the nearest pixel: 99.6 becomes 100, not 99.
        return std::to_string(static_cast<int>(s.width + 0.5f)) + "x" + std::to_string(static_cast<int>(s.height + 0.5f));
    }
    template <typename Draw>
    void timed(engine::Texture* texture, std::string what, Draw draw) {
        // Work still queued from earlier calls goes out before the clock starts, or this draw
        // would be charged for it.
        real_->endFrame();
        const auto began = std::chrono::steady_clock::now();
        draw();
        // Flushed inside the timed span, since a batched draw may only have been queued so far.
        real_->endFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        copies.push_back({texture, std::move(what), ms});
    }
    // Borrowed, so the real renderer must outlive this object.
    engine::sdl::SdlRenderer* real_;
};

}  // namespace bench
