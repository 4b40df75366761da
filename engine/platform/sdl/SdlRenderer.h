#pragma once
// engine::Renderer on an SDL_Renderer. Sprites go out as SDL copies (which SDL batches);
// geometry only for quads that copies cannot express and for triangle lists.
#include <SDL.h>

#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::sdl {

class SdlRenderer;

class SdlTexture : public Texture {
public:
    SdlTexture(SdlRenderer* owner, SDL_Texture* handle, int width, int height, bool opaque, bool target);
    ~SdlTexture() override;
    SDL_Texture* handle() const { return handle_; }
    bool isTarget() const { return target_; }
    bool isLost() const override { return handle_ == nullptr && shown_.pixels == nullptr; }
    std::size_t heldBytes() const override;
    // Whether it keeps only the part of a stretch that the window shows (tests, profiles).
    bool keepsOnlyShownPart() const { return shown_.pixels != nullptr; }

private:
    friend class SdlRenderer;
    SdlRenderer* owner_;
    SDL_Texture* handle_;
    bool target_;
    // How the texture was stretched in the frames so far (software renderer): drawn-pixels
    // per texel on each axis, 0 while unseen; `mixed` when a frame drew it at two scales.
    float drawnScaleX_ = 0, drawnScaleY_ = 0;
    unsigned lastFrame_ = 0;
    int steadyFrames_ = 0;
    bool mixed_ = false;
    bool resized_ = false;  // given its drawn size once already
    // A render target keeps its own pixels (it is drawn into and read back at its size): the
    // steady stretch goes into this copy instead, made again after the target is drawn into.
    SDL_Texture* drawnCopy_ = nullptr;
    void dropDrawnCopy();
    // The last stretch of it, as SDL draws it (source and destination after clipping, the
    // destination in whole pixels), the frames in a row it was drawn so, and whether onto the
    // window and once only.
    SDL_Rect lastSrc_{}, lastDst_{};
    int steadyDraws_ = 0;
    bool lastOnWindow_ = false;
    bool drawnTwice_ = false;
    // A stretch larger than the window, kept as the part of that draw the window shows; the
    // picture's own pixels are let go, and read again (once) when a draw differs.
    struct Shown {
        SDL_Texture* pixels = nullptr;
        SDL_Rect src{}, dst{};  // the draw it is
        SDL_Rect at{};          // where on the window it lies (two texels past its edges)
    };
    Shown shown_;
    bool readAgain_ = false;  // its draws changed after its pixels were let go: it keeps them now
    void dropShown();
};

class SdlRenderer : public Renderer {
public:
    // `logicalSize` is the window's size in points for the whole run.
    SdlRenderer(SDL_Renderer* renderer, Size logicalSize);
    ~SdlRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    Size getSurfaceSize() const override;

    void drawTexture(Texture* texture, const Rect& source, Size size, const AffineTransform& toWorld, Color4B tint,
                     BlendMode blend) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend) override;

    bool scalesOnCpu() const override { return software_; }
    RefPtr<Texture> createTexture(const Image& image) override;
    RefPtr<Texture> createTargetTexture(int width, int height) override;
    void pushTarget(Texture* target, bool clear, Color4B clearColor) override;
    void popTarget() override;
    bool readPixels(Texture* target, Image& out) override;

    // The window's frame as drawn so far, rows from the top.
    bool readFrame(Image& out);
    // Destroys every backend texture; the Texture objects stay but draw nothing.
    void releaseTextures();
    SDL_Renderer* sdl() const { return renderer_; }

private:
    friend class SdlTexture;
    void forget(SdlTexture* t);
    void bindTarget(SDL_Texture* target);
    float surfaceHeight() const;
    bool drawingIntoRefusedTarget() const;
    bool hiddenOnWindow() const;
    void drawQuadGeometry(SdlTexture* texture, const Rect& source, Size size, const AffineTransform& toWorld,
                          Color4B tint, SDL_BlendMode mode);
    bool plainRectangle(const std::vector<Vertex>& v, const std::vector<int>& indices, SDL_FRect& out) const;
    void noteStretch(SdlTexture* texture, float scaleX, float scaleY, const SDL_Rect& src, const SDL_FRect& dst);
    void resizeSteadyStretches();
    bool keepShownPart(SdlTexture* texture);
    bool drawFromShownPart(SdlTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color4B tint,
                           SDL_BlendMode mode);
    // The picture's own pixels, read again when only a shown part was kept; false when gone.
    bool ownPixels(SdlTexture* texture);
    // The same, tinted and blended for the draw at hand.
    bool ownPixelsTinted(SdlTexture* texture, Color4B tint, SDL_BlendMode mode);
    SDL_Texture* stretchedCopy(SdlTexture* texture, const SDL_Rect* src, int w, int h);
    SDL_Texture* makeStaticTexture(const Image& image);
    bool drawFromDrawnCopy(SdlTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color4B tint,
                           SDL_BlendMode mode);
    bool clipToSurface(SDL_Rect& src, SDL_FRect& dst) const;

    SDL_Renderer* renderer_;
    Size logicalSize_;
    bool software_ = false;  // SDL's own software renderer: every scaled copy is CPU work
    unsigned frame_ = 1;
    // Drawn scaled this frame; not owners, so a screen's purge still releases them.
    std::vector<SdlTexture*> stretched_;
    std::vector<RefPtr<SdlTexture>> targets_;  // pushed render targets, innermost last
    std::unordered_set<SdlTexture*> live_;
    std::vector<SDL_Vertex> scratchVertices_;
};

}  // namespace engine::sdl
