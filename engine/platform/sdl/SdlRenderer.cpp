#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace engine::sdl {
namespace {

// Past this share of the scale, a quad is skewed and a copy would draw it wrongly.
constexpr float kSkewTolerance = 1e-4f;
// A copy this close to its source's size in pixels is drawn at exactly that size.
constexpr float kWholePixelTolerance = 0.5f;
// A picture stretched at one scale for this many frames in a row gets pixels of that size
// (software renderer), so the frames after copy it 1:1 ...
constexpr int kSteadyFramesBeforeResize = 3;
// ... unless the copy would hold more pixels than this many windows. A picture that can be
// read again keeps instead, past one window, only the part of its stretch the window shows.
constexpr float kMaxResizedWindows = 2.5f;
// Scales this close count as the same.
constexpr float kScaleTolerance = 1e-3f;

SDL_BlendMode blendFor(const Texture* texture, Color4B tint, BlendMode blend) {
    if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
    // A picture without any transparent pixel at full opacity needs no blending at all.
    if (texture && texture->isOpaque() && tint.a == 255) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

SdlTexture* backend(Texture* t) { return static_cast<SdlTexture*>(t); }

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The rectangle SDL's software renderer draws for a destination: truncated to whole pixels.
SDL_Rect wholePixels(const SDL_FRect& r) {
    return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                    std::max(static_cast<int>(r.h), 1)};
}

void applyMods(SDL_Texture* handle, Color4B tint, SDL_BlendMode mode) {
    SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(handle, tint.a);
    SDL_SetTextureBlendMode(handle, mode);
}

}  // namespace

SdlTexture::SdlTexture(SdlRenderer* owner, SDL_Texture* handle, int width, int height, bool opaque, bool target)
    : Texture(width, height, opaque), owner_(owner), handle_(handle), target_(target) {
    owner_->live_.insert(this);
}

SdlTexture::~SdlTexture() {
    if (owner_) owner_->forget(this);
    dropDrawnCopy();
    dropShown();
    if (handle_) SDL_DestroyTexture(handle_);
}

void SdlTexture::dropDrawnCopy() {
    if (drawnCopy_) SDL_DestroyTexture(drawnCopy_);
    drawnCopy_ = nullptr;
}

void SdlTexture::dropShown() {
    if (shown_.pixels) SDL_DestroyTexture(shown_.pixels);
    shown_ = Shown{};
}

std::size_t SdlTexture::heldBytes() const {
    std::size_t bytes = handle_ ? Texture::heldBytes() : 0;
    if (shown_.pixels) bytes += static_cast<std::size_t>(shown_.at.w) * shown_.at.h * 4;
    return bytes;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size logicalSize) : renderer_(renderer), logicalSize_(logicalSize) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() { releaseTextures(); }

void SdlRenderer::forget(SdlTexture* t) {
    live_.erase(t);
    stretched_.erase(std::remove(stretched_.begin(), stretched_.end(), t), stretched_.end());
}

void SdlRenderer::releaseTextures() {
    targets_.clear();
    stretched_.clear();
    for (SdlTexture* t : live_) {
        t->dropDrawnCopy();
        t->dropShown();
        if (t->handle_) SDL_DestroyTexture(t->handle_);
        t->handle_ = nullptr;
        t->owner_ = nullptr;
    }
    live_.clear();
}

void SdlRenderer::beginFrame() {
    targets_.clear();
    resizeSteadyStretches();
    ++frame_;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // Drawing is queued; flushing here makes read-back and present see the whole frame.
    SDL_RenderFlush(renderer_);
}

Size SdlRenderer::getSurfaceSize() const {
    if (!targets_.empty() && targets_.back())
        return {static_cast<float>(targets_.back()->getPixelsWide()), static_cast<float>(targets_.back()->getPixelsHigh())};
    return logicalSize_;
}

// Drawing meant for a refused target (one whose backend texture is gone, or that never was
// a target) lands nowhere rather than on whatever is bound below it.
bool SdlRenderer::drawingIntoRefusedTarget() const { return !targets_.empty() && !targets_.back(); }

// A draw on the window that a later opaque picture hides: what is learnt from it (a steady
// stretch, the part of it shown) is kept, the pixels are not made.
bool SdlRenderer::hiddenOnWindow() const { return targets_.empty() && windowDrawsHidden(); }

float SdlRenderer::surfaceHeight() const { return getSurfaceSize().height; }

void SdlRenderer::drawTexture(Texture* texture, const Rect& source, Size size, const AffineTransform& toWorld,
                              Color4B tint, BlendMode blend) {
    SdlTexture* tex = backend(texture);
    if (!tex || tex->isLost() || tint.a == 0 || size.width <= 0 || size.height <= 0) return;
    if (drawingIntoRefusedTarget()) return;
    const SDL_BlendMode mode = blendFor(texture, tint, blend);

    // Map the texture's own pixel grid (origin top-left, y down) straight onto SDL's
    // surface (y down): flip the surface's y, and flip the quad's y so row 0 is its top.
    const float h = surfaceHeight();
    const float a = toWorld.a, b = -toWorld.b, c = -toWorld.c, d = toWorld.d;
    const float tx = toWorld.tx + toWorld.c * size.height;
    const float ty = h - (toWorld.ty + toWorld.d * size.height);
    // Columns (a, b) and (c, d) are the images of the quad's x and y axes. Split them
    // into a rotation and two scales; whatever is left over is skew.
    const float angle = std::atan2(b, a);
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float sx = std::sqrt(a * a + b * b);
    const float sy = -c * sn + d * cs;
    const float skew = c * cs + d * sn;
    if (sx == 0 || sy == 0) return;
    if (std::fabs(skew) > kSkewTolerance * (std::fabs(sx) + std::fabs(sy))) {
        if (!ownPixelsTinted(tex, tint, mode)) return;
        drawQuadGeometry(tex, source, size, toWorld, tint, mode);
        return;
    }
    const float w = sx * size.width;
    const float hh = std::fabs(sy) * size.height;
    const float cx = a * size.width / 2 + c * size.height / 2 + tx;
    const float cy = b * size.width / 2 + d * size.height / 2 + ty;
    SDL_FRect dst{cx - w / 2, cy - hh / 2, w, hh};
    // The source is in texture points; a dense texture has more pixels per point.
    const Rect texels = texture->toPixels(source);
    const SDL_Rect src{static_cast<int>(std::lround(texels.origin.x)), static_cast<int>(std::lround(texels.origin.y)),
                       static_cast<int>(std::lround(texels.size.width)),
                       static_cast<int>(std::lround(texels.size.height))};
    const double degrees = angle * 180.0 / std::numbers::pi;
    const SDL_RendererFlip flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (degrees == 0 && flip == SDL_FLIP_NONE) {
        // A picture resampled to the size it is drawn at misses it only by rounding: copied
        // pixel for pixel it costs a plain copy instead of a stretch.
        if (std::fabs(w - src.w) <= kWholePixelTolerance && std::fabs(hh - src.h) <= kWholePixelTolerance) {
            dst.w = static_cast<float>(src.w);
            dst.h = static_cast<float>(src.h);
        } else if (software_ && src.w > 0 && src.h > 0) {
            if (drawFromDrawnCopy(tex, src, dst, tint, mode)) return;
            const float scaleX = dst.w / src.w, scaleY = dst.h / src.h;
            // A stretch costs every pixel it makes, seen or not: make only the visible ones.
            SDL_Rect visibleSrc = src;
            if (!clipToSurface(visibleSrc, dst)) return;
            if (drawFromShownPart(tex, visibleSrc, dst, tint, mode)) return;
            if (!ownPixelsTinted(tex, tint, mode)) return;
            noteStretch(tex, scaleX, scaleY, visibleSrc, dst);
            if (!hiddenOnWindow()) SDL_RenderCopyF(renderer_, tex->handle_, &visibleSrc, &dst);
            return;
        }
        if (!ownPixelsTinted(tex, tint, mode)) return;
        if (!hiddenOnWindow()) SDL_RenderCopyF(renderer_, tex->handle_, &src, &dst);
    } else {
        if (!ownPixelsTinted(tex, tint, mode)) return;
        if (!hiddenOnWindow()) SDL_RenderCopyExF(renderer_, tex->handle_, &src, &dst, degrees, nullptr, flip);
    }
}

// The draw the shown part was made of, again: its pixels, copied where they lay.
bool SdlRenderer::drawFromShownPart(SdlTexture* tex, const SDL_Rect& src, const SDL_FRect& dst, Color4B tint,
                                    SDL_BlendMode mode) {
    if (!tex->shown_.pixels || !targets_.empty()) return false;
    if (!sameRect(src, tex->shown_.src) || !sameRect(wholePixels(dst), tex->shown_.dst)) return false;
    applyMods(tex->shown_.pixels, tint, mode);
    if (!hiddenOnWindow()) SDL_RenderCopy(renderer_, tex->shown_.pixels, nullptr, &tex->shown_.at);
    return true;
}

SDL_Texture* SdlRenderer::makeStaticTexture(const Image& image) {
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            image.getWidth(), image.getHeight());
    if (!handle) {
        logLine(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(handle, nullptr, image.getData(), image.getWidth() * 4);
    return handle;
}

// A picture read again has no tint yet.
bool SdlRenderer::ownPixelsTinted(SdlTexture* tex, Color4B tint, SDL_BlendMode mode) {
    if (!ownPixels(tex)) return false;
    applyMods(tex->handle_, tint, mode);
    return true;
}

bool SdlRenderer::ownPixels(SdlTexture* tex) {
    if (tex->handle_) return true;
    if (!tex->shown_.pixels || !tex->getReread()) return false;
    std::optional<Image> image = tex->getReread()();
    if (!image || image->getWidth() != tex->getPixelsWide() || image->getHeight() != tex->getPixelsHigh()) {
        logLine("cannot read a picture's pixels again");
        return false;
    }
    tex->handle_ = makeStaticTexture(*image);
    if (!tex->handle_) return false;
    // Drawn otherwise than the part was made for: it may move again, and reading it each
    // time would cost more than stretching it.
    tex->dropShown();
    tex->readAgain_ = true;
    tex->resized_ = false;
    tex->steadyFrames_ = 0;
    tex->steadyDraws_ = 0;
    return true;
}

bool SdlRenderer::clipToSurface(SDL_Rect& src, SDL_FRect& dst) const {
    const Size surface = getSurfaceSize();
    const float kx = dst.w / src.w, ky = dst.h / src.h;
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, surface.width), y1 = std::min(dst.y + dst.h, surface.height);
    if (x0 >= x1 || y0 >= y1) return false;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return true;
    // Whole texels that cover the visible part and a pixel more (SDL cuts the rectangle to
    // whole pixels, which must not uncover the surface's last column), and where they land.
    const int mx = static_cast<int>(std::ceil(1 / kx)) + 1, my = static_cast<int>(std::ceil(1 / ky)) + 1;
    const int sx0 = std::max(src.x, static_cast<int>(std::floor(src.x + (x0 - dst.x) / kx)) - mx);
    const int sy0 = std::max(src.y, static_cast<int>(std::floor(src.y + (y0 - dst.y) / ky)) - my);
    const int sx1 = std::min(src.x + src.w, static_cast<int>(std::ceil(src.x + (x1 - dst.x) / kx)) + mx);
    const int sy1 = std::min(src.y + src.h, static_cast<int>(std::ceil(src.y + (y1 - dst.y) / ky)) + my);
    if (sx0 >= sx1 || sy0 >= sy1) return false;
    dst = SDL_FRect{dst.x + (sx0 - src.x) * kx, dst.y + (sy0 - src.y) * ky, (sx1 - sx0) * kx, (sy1 - sy0) * ky};
    src = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
    return true;
}

// A render target stretched at the scale its copy was made for: the copy, pixel for pixel.
bool SdlRenderer::drawFromDrawnCopy(SdlTexture* tex, const SDL_Rect& src, const SDL_FRect& dst, Color4B tint,
                                    SDL_BlendMode mode) {
    if (!tex->drawnCopy_) return false;
    const float kx = tex->drawnScaleX_, ky = tex->drawnScaleY_;
    if (std::fabs(dst.w / src.w - kx) > kScaleTolerance * kx || std::fabs(dst.h / src.h - ky) > kScaleTolerance * ky)
        return false;
    const SDL_Rect copied{static_cast<int>(std::lround(src.x * kx)), static_cast<int>(std::lround(src.y * ky)),
                          static_cast<int>(std::lround(src.w * kx)), static_cast<int>(std::lround(src.h * ky))};
    const SDL_FRect at{dst.x, dst.y, static_cast<float>(copied.w), static_cast<float>(copied.h)};
    applyMods(tex->drawnCopy_, tint, mode);
    if (!hiddenOnWindow()) SDL_RenderCopyF(renderer_, tex->drawnCopy_, &copied, &at);
    return true;
}

void SdlRenderer::noteStretch(SdlTexture* tex, float scaleX, float scaleY, const SDL_Rect& src, const SDL_FRect& dst) {
    if (tex->resized_) return;
    if (tex->lastFrame_ == frame_) {
        // Seen already this frame: at another scale it has no one size to be given.
        if (std::fabs(tex->drawnScaleX_ - scaleX) > kScaleTolerance * scaleX ||
            std::fabs(tex->drawnScaleY_ - scaleY) > kScaleTolerance * scaleY)
            tex->mixed_ = true;
        tex->drawnTwice_ = true;
        return;
    }
    const bool follows = tex->lastFrame_ + 1 == frame_;
    const bool same = follows && !tex->mixed_ && std::fabs(tex->drawnScaleX_ - scaleX) <= kScaleTolerance * scaleX &&
                      std::fabs(tex->drawnScaleY_ - scaleY) <= kScaleTolerance * scaleY;
    const SDL_Rect drawn = wholePixels(dst);
    const bool onWindow = targets_.empty();
    const bool sameDraw = same && !tex->drawnTwice_ && onWindow && tex->lastOnWindow_ &&
                          sameRect(src, tex->lastSrc_) && sameRect(drawn, tex->lastDst_);
    tex->steadyFrames_ = same ? tex->steadyFrames_ + 1 : 1;
    tex->steadyDraws_ = sameDraw ? tex->steadyDraws_ + 1 : 1;
    tex->drawnScaleX_ = scaleX;
    tex->drawnScaleY_ = scaleY;
    tex->lastSrc_ = src;
    tex->lastDst_ = drawn;
    tex->lastOnWindow_ = onWindow;
    tex->lastFrame_ = frame_;
    tex->mixed_ = false;
    tex->drawnTwice_ = false;
    stretched_.emplace_back(tex);
}

// `src` of the picture (null: all of it) stretched to w x h into a texture of its own, by the
// filter SDL draws with, so the same pixels as the stretch each frame; blended as the picture
// is. Null when SDL cannot make one.
SDL_Texture* SdlRenderer::stretchedCopy(SdlTexture* tex, const SDL_Rect* src, int w, int h) {
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    // Copied unblended over the whole of it, the picture sets every pixel: no clear first.
    SDL_SetRenderTarget(renderer_, copy);
    applyMods(tex->handle_, Color4B{255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(renderer_, tex->handle_, src, &whole);
    SDL_RenderFlush(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(copy, tex->isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return copy;
}

// What the last frame drew of a stretch (already cut to the window and a texel around it),
// drawn again into a texture of that size: the same rectangles, so the same pixels, for good.
// SDL stretches into a destination that passes its target's edge through a whole temporary
// copy, which one of exactly the destination's size spares.
bool SdlRenderer::keepShownPart(SdlTexture* tex) {
    const SDL_Rect& d = tex->lastDst_;
    SDL_Texture* part = stretchedCopy(tex, &tex->lastSrc_, d.w, d.h);
    if (!part) return false;
    tex->shown_ = SdlTexture::Shown{part, tex->lastSrc_, d, d};
    SDL_DestroyTexture(tex->handle_);
    tex->handle_ = nullptr;
    tex->resized_ = true;
    return true;
}

// The stretch SDL would make every frame, made once into a texture of the drawn size (the
// same filter, so the same pixels), which then replaces the picture's own pixels.
void SdlRenderer::resizeSteadyStretches() {
    std::vector<SdlTexture*> seen;
    seen.swap(stretched_);
    const float windowPixels = logicalSize_.width * logicalSize_.height;
    const float maxPixels = kMaxResizedWindows * windowPixels;
    // A copy costs about what a stretch of it does: the first whatever its size, then only
    // what fits in one window of pixels. One left over is stretched once more, and made next.
    float madePixels = 0;
    const auto fits = [&](float pixels) { return madePixels == 0 || madePixels + pixels <= windowPixels; };
    for (SdlTexture* tex : seen) {
        if (!tex->handle_ || tex->mixed_ || tex->resized_ || tex->steadyFrames_ < kSteadyFramesBeforeResize) continue;
        const int w = static_cast<int>(std::lround(tex->getPixelsWide() * tex->drawnScaleX_));
        const int h = static_cast<int>(std::lround(tex->getPixelsHigh() * tex->drawnScaleY_));
        if (w <= 0 || h <= 0) continue;
        if (static_cast<float>(w) * h > windowPixels && !tex->target_ && tex->getReread() && !tex->readAgain_) {
            const float part = static_cast<float>(tex->lastDst_.w) * tex->lastDst_.h;
            if (tex->steadyDraws_ >= kSteadyFramesBeforeResize && fits(part) && keepShownPart(tex)) madePixels += part;
            continue;
        }
        if (static_cast<float>(w) * h > maxPixels || !fits(static_cast<float>(w) * h)) continue;
        SDL_Texture* sized = stretchedCopy(tex, nullptr, w, h);
        if (!sized) continue;
        tex->resized_ = true;
        madePixels += static_cast<float>(w) * h;
        if (tex->target_) {
            tex->drawnCopy_ = sized;
            continue;
        }
        SDL_DestroyTexture(tex->handle_);
        tex->handle_ = sized;
        tex->resizePixels(w, h);
    }
}

void SdlRenderer::drawQuadGeometry(SdlTexture* tex, const Rect& source, Size size, const AffineTransform& toWorld,
                                   Color4B tint, SDL_BlendMode mode) {
    const float h = surfaceHeight();
    // uv = source points over the texture's size in points.
    const Size points = tex->getContentSize();
    const float tw = points.width;
    const float th = points.height;
    const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
    // Corners in the quad's space (y up) and their texels (top row at the quad's top).
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const Vec2 uvs[4] = {{source.getMinX(), source.getMaxY()}, {source.getMaxX(), source.getMaxY()},
                         {source.getMaxX(), source.getMinY()}, {source.getMinX(), source.getMinY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWorld.apply(corners[i]);
        v[i].position = {p.x, h - p.y};
        v[i].color = color;
        v[i].tex_coord = {uvs[i].x / tw, uvs[i].y / th};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(tex->handle_, mode);
    if (!hiddenOnWindow()) SDL_RenderGeometry(renderer_, tex->handle_, v, 4, indices, 6);
}

// Two triangles of one colour that make an upright rectangle (a colour layer): `out` gets it
// in surface points, y down.
bool SdlRenderer::plainRectangle(const std::vector<Vertex>& v, const std::vector<int>& indices, SDL_FRect& out) const {
    static const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices != kQuad) return false;
    for (const Vertex& p : v)
        if (p.color.r != v[0].color.r || p.color.g != v[0].color.g || p.color.b != v[0].color.b ||
            p.color.a != v[0].color.a)
            return false;
    // Corners in order around the rectangle: each edge is either level or plumb.
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = v[i].position, b = v[(i + 1) % 4].position;
        if (a.x != b.x && a.y != b.y) return false;
    }
    const float minX = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    const float maxX = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    const float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    const float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    const float h = surfaceHeight();
    out = SDL_FRect{minX, h - maxY, maxX - minX, maxY - minY};
    return true;
}

void SdlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                                BlendMode blend) {
    if (vertices.empty() || drawingIntoRefusedTarget()) return;
    SdlTexture* tex = backend(texture);
    if (tex && !ownPixels(tex)) return;
    if (hiddenOnWindow()) return;
    // A plain rectangle is a fill: in the software renderer several times cheaper than the
    // same two triangles rasterised (a dimmed window is a whole-window one).
    if (SDL_FRect rect; !tex && plainRectangle(vertices, indices, rect)) {
        const Color4B c = vertices[0].color;
        SDL_SetRenderDrawBlendMode(renderer_, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                              : c.a == 255                 ? SDL_BLENDMODE_NONE
                                                                           : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    const float h = surfaceHeight();
    scratchVertices_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& in = vertices[i];
        scratchVertices_[i].position = {in.position.x, h - in.position.y};
        scratchVertices_[i].color = {in.color.r, in.color.g, in.color.b, in.color.a};
        scratchVertices_[i].tex_coord = {in.uv.x, in.uv.y};
    }
    const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex) {
        SDL_SetTextureColorMod(tex->handle_, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->handle_, 255);
        SDL_SetTextureBlendMode(tex->handle_, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, tex ? tex->handle_ : nullptr, scratchVertices_.data(),
                       static_cast<int>(scratchVertices_.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

RefPtr<Texture> SdlRenderer::createTexture(const Image& image) {
    if (image.empty()) return nullptr;
    SDL_Texture* handle = makeStaticTexture(image);
    if (!handle) return nullptr;
    const bool opaque = !image.hasAlpha();
    SDL_SetTextureBlendMode(handle, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return makeRef<SdlTexture>(this, handle, image.getWidth(), image.getHeight(), opaque, false);
}

RefPtr<Texture> SdlRenderer::createTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!handle) {
        logLine(std::string("cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    auto texture = makeRef<SdlTexture>(this, handle, width, height, false, true);
    // A fresh target holds garbage on some backends: start it transparent.
    pushTarget(texture.get(), true, Color4B::TRANSPARENT);
    popTarget();
    return texture;
}

void SdlRenderer::bindTarget(SDL_Texture* target) { SDL_SetRenderTarget(renderer_, target); }

void SdlRenderer::pushTarget(Texture* target, bool clear, Color4B clearColor) {
    SdlTexture* tex = backend(target);
    if (!tex || !tex->handle_ || !tex->target_) {
        logLine("drawing into a texture that is not a render target");
        targets_.emplace_back(nullptr);  // keeps push and pop paired
        return;
    }
    targets_.emplace_back(tex);
    // What it shows is about to change: a stretched copy of it is stale.
    if (tex->drawnCopy_) {
        tex->dropDrawnCopy();
        tex->resized_ = false;
        tex->steadyFrames_ = 0;
    }
    bindTarget(tex->handle_);
    if (clear) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    targets_.pop_back();
    // Skip the placeholders of refused pushes when finding what to draw into next.
    SDL_Texture* next = nullptr;
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (*it) {
            next = (*it)->handle_;
            break;
        }
    bindTarget(next);
}

bool SdlRenderer::readPixels(Texture* target, Image& out) {
    SdlTexture* tex = backend(target);
    if (!tex || !tex->handle_ || !tex->target_) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bindTarget(tex->handle_);
    Image image(tex->getPixelsWide(), tex->getPixelsHigh());
    const bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData(), image.getWidth() * 4) == 0;
    bindTarget(previous);
    if (!ok) {
        logLine(std::string("cannot read a render target back: ") + SDL_GetError());
        return false;
    }
    // Blending into a target leaves colours multiplied by their alpha (a translucent edge over
    // a clear target comes out darker); an Image holds them plain.
    std::uint8_t* p = image.getData();
    for (std::size_t i = 0; i < image.getDataSize(); i += 4) {
        const unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) p[i + k] = static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
    out = std::move(image);
    return true;
}

bool SdlRenderer::readFrame(Image& out) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bindTarget(nullptr);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The read covers the drawn area in output pixels; at the start size it is 1:1.
    const int w = static_cast<int>(std::lround(viewport.w * scaleX));
    const int h = static_cast<int>(std::lround(viewport.h * scaleY));
    bool ok = w > 0 && h > 0 && w <= outW && h <= outH;
    Image image(ok ? w : 0, ok ? h : 0);
    if (ok) ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getData(), w * 4) == 0;
    bindTarget(previous);
    if (!ok) {
        logLine(std::string("cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    // Nothing drawn through us is translucent on the window; keep the read-back opaque.
    std::uint8_t* p = image.getData();
    for (std::size_t i = 3; i < image.getDataSize(); i += 4) p[i] = 255;
    out = std::move(image);
    return true;
}

}  // namespace engine::sdl
