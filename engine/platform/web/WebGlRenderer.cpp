/*
 * Draws textured quads and triangles in WebGL, gathering them into one vertex and index batch
 * while texture and blending stay the same. The draw calls only append; flush sends the batch to
 * the GL, and it has to run before the surface changes, pixels are read back or a batched texture
 * is deleted. Render targets form a stack, and bindSurface points the framebuffer, viewport and
 * projection at the innermost usable one or at the window. The renderer also keeps a set of its
 * live textures, so it can release their GL objects while other code still holds references to
 * them.
 */
#include "engine/platform/web/WebGlRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace engine::web {
namespace {

// One index buffer of 16-bit indices: a batch ends before it would need a larger one.
constexpr std::size_t kMaxBatchVertices = 65535;

// u_projection carries a scale in xy and an offset in zw, enough to map surface pixels to clip
// space without a matrix; bindSurface sets it.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure with the shader already deleted, so the caller has nothing to clean up for
// it.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("cannot compile a shader: ") + log;
    glDeleteShader(shader);
    return 0;
}

// An unchecked cast: a texture passed to this renderer must be a WebGlTexture or null, and null
// stays null.
WebGlTexture* backend(Texture* t) { return static_cast<WebGlTexture*>(t); }

// Acts on the texture bound at the moment, so each caller binds first.
void setSampling() {
    // Pictures of any size in WebGL 1 too: no mipmaps, edges clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

WebGlTexture::WebGlTexture(WebGlRenderer* owner, GLuint handle, GLuint framebuffer, int width, int height, bool opaque)
    : Texture(width, height, opaque), owner_(owner), handle_(handle), framebuffer_(framebuffer) {
    owner_->live_.insert(this);
}

// After releaseTextures the owner is null and both handles are 0, so a texture that outlives its
// renderer makes no GL or renderer calls here.
WebGlTexture::~WebGlTexture() {
    if (owner_) {
        // Whatever is batched may still name this texture.
        owner_->flush();
        owner_->forget(this);
    }
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (handle_) glDeleteTextures(1, &handle_);
}

WebGlRenderer::WebGlRenderer(Size logicalSize) : logicalSize_(logicalSize) {}

WebGlRenderer::~WebGlRenderer() {
    // Comes first because it flushes, which still needs the program and buffers deleted below.
    releaseTextures();
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

bool WebGlRenderer::init(std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    // A failed vertex shader skips the fragment shader, which keeps the first error text in place.
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect only at linking, so they are fixed before it; flush relies on 0, 1 and
    // 2.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    // The linked program no longer needs the shader objects; while attached they are only marked
    // for deletion and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (error) *error = "cannot link the sprite shader";
        return false;
    }
    glUseProgram(program_);
    projection_ = glGetUniformLocation(program_, "u_projection");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &indexBuffer_);
    // Both buffers stay bound from here on: flush uploads and sets its attribute pointers without
    // binding them again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    // Plain colour is the white texture times the vertex colour: one shader for everything.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Needs the program in use and the projection's location, so it comes after both are set.
    bindSurface();
    return true;
}

// Frees the GL objects of the live textures but not the texture objects, which others may hold.
// Zeroed handles make later draws with them do nothing. The flush comes first, while the batch's
// texture still exists.
void WebGlRenderer::releaseTextures() {
    flush();
    targets_.clear();
    for (WebGlTexture* t : live_) {
        if (t->framebuffer_) glDeleteFramebuffers(1, &t->framebuffer_);
        if (t->handle_) glDeleteTextures(1, &t->handle_);
        t->framebuffer_ = 0;
        t->handle_ = 0;
        t->owner_ = nullptr;
    }
    live_.clear();
}

// Null entries mark refused targets and are passed over: with a target A below a null, the size is
// A's.
Size WebGlRenderer::surfacePixels() const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (*it) return {static_cast<float>((*it)->getPixelsWide()), static_cast<float>((*it)->getPixelsHigh())};
    return logicalSize_;
}

Size WebGlRenderer::getSurfaceSize() const {
    if (!targets_.empty() && targets_.back())
        return {static_cast<float>(targets_.back()->getPixelsWide()), static_cast<float>(targets_.back()->getPixelsHigh())};
    return logicalSize_;
}

// The innermost live target, or the window. A target's rows are kept top row first, as
// uploaded pictures are, so the projection flips y there.
void WebGlRenderer::bindSurface() {
    GLuint framebuffer = 0;
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (*it) {
            framebuffer = (*it)->framebuffer_;
            break;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const Size pixels = surfacePixels();
    glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
    const float flip = framebuffer ? -1.0f : 1.0f;
    // In a window 680 high, y = 680 maps to 680 * 2 / 680 - 1 = 1, the top edge. In a target 100
    // high, y = 100 maps to -100 * 2 / 100 + 1 = -1, the first row in memory.
    glUniform4f(projection_, 2.0f / pixels.width, flip * 2.0f / pixels.height, -1.0f, -flip);
}

void WebGlRenderer::beginFrame() {
    // What is still batched belongs to the surface bound now, so it is drawn before the targets
    // are dropped.
    flush();
    targets_.clear();
    bindSurface();
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderer::endFrame() { flush(); }

void WebGlRenderer::use(GLuint texture, Blend blend) {
    // An empty batch simply takes the new state; otherwise the waiting vertices must go out under
    // the old one.
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void WebGlRenderer::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    switch (batchBlend_) {
        case Blend::None: glDisable(GL_BLEND); break;
        case Blend::Normal:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly in a transparent target:
            // half-opaque red (255, alpha 128) leaves red 128 and alpha 128, whereas the colour
            // factors would leave an alpha of about 64.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Additive drawing brightens the colour and leaves the surface's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    // With a buffer bound, the pointer argument is a byte offset into it, here the field's place
    // within GlVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // Normalised: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    vertices_.clear();
    indices_.clear();
}

void WebGlRenderer::drawTexture(Texture* texture, const Rect& source, Size size, const AffineTransform& toWorld,
                                Color4B tint, BlendMode blend) {
    WebGlTexture* tex = backend(texture);
    // A released texture has handle 0. Zero alpha can be skipped under additive blending too, as
    // the source is multiplied by it.
    if (!tex || !tex->handle_ || tint.a == 0 || size.width <= 0 || size.height <= 0) return;
    // A picture without any transparent pixel at full opacity needs no blending at all.
    const Blend mode = blend == BlendMode::Additive                  ? Blend::Additive
                       : (tex->isOpaque() && tint.a == 255) ? Blend::None
                                                                     : Blend::Normal;
    // Runs before any vertex is added, because it may flush what an earlier draw left under
    // another texture or blend.
    use(tex->handle_, mode);
    // 16383 quads make 65532 vertices; one more would pass the limit, so the batch goes out and
    // this quad starts a new one under the same texture and blend.
    if (vertices_.size() + 4 > kMaxBatchVertices) flush();
    const Size points = tex->getContentSize();
    // Corners in the quad's space (y up) and their texels (top row at the quad's top).
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    // source is in the texture's content units with y down, and dividing by the content size gives
    // 0 to 1: x from 32 to 48 in a width of 64 becomes 0.5 to 0.75.
    const Vec2 uvs[4] = {{source.getMinX(), source.getMaxY()}, {source.getMaxX(), source.getMaxY()},
                         {source.getMaxX(), source.getMinY()}, {source.getMinX(), source.getMinY()}};
    // Taken after the possible flushes, since indices count from the start of the current batch.
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWorld.apply(corners[i]);
        vertices_.push_back({p.x, p.y, uvs[i].x / points.width, uvs[i].y / points.height, tint.r, tint.g, tint.b, tint.a});
    }
    // Two triangles share the diagonal from corner 0 to corner 2: with first = 8 the indices are
    // 8, 9, 10 and 8, 10, 11.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<std::uint16_t>(first + k));
}

void WebGlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                                  const std::vector<int>& indices, BlendMode blend) {
    // A list too large for one batch is dropped whole, not split. An empty index list passes and
    // is handled below.
    if (vertices.empty() || vertices.size() > kMaxBatchVertices || indices.size() % 3 != 0) return;
    // An index past the vertices would read another draw's corners: such a list draws nothing.
    if (std::any_of(indices.begin(), indices.end(),
                    [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= vertices.size(); }))
        return;
    WebGlTexture* tex = backend(texture);
    // Null means plain colour and draws with the white texture; a texture that was released draws
    // nothing.
    if (tex && !tex->handle_) return;
    // Normal blending even for an opaque texture, because each vertex brings its own alpha.
    use(tex ? tex->handle_ : white_, blend == BlendMode::Additive ? Blend::Additive : Blend::Normal);
    if (vertices_.size() + vertices.size() > kMaxBatchVertices) flush();
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (const Vertex& in : vertices)
        vertices_.push_back({in.position.x, in.position.y, in.uv.x, in.uv.y, in.color.r, in.color.g, in.color.b, in.color.a});
    if (indices.empty()) {
        // Without indices, each three vertices in order form a triangle and a remainder is
        // ignored: 7 vertices give two triangles.
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k) indices_.push_back(static_cast<std::uint16_t>(first + i + k));
        return;
    }
    for (int i : indices)
        indices_.push_back(static_cast<std::uint16_t>(first + i));
}

RefPtr<Texture> WebGlRenderer::createTexture(const Image& image) {
    if (image.empty()) return nullptr;
    flush();
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.getData());
    // A picture the GL refuses, for example one over its size limit, ends here as a null texture.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &handle);
        logLine("cannot create a texture of " + std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight()));
        return nullptr;
    }
    // Framebuffer 0 marks a plain picture, which pushTarget and readPixels refuse.
    return makeRef<WebGlTexture>(this, handle, 0, image.getWidth(), image.getHeight(), !image.hasAlpha());
}

RefPtr<Texture> WebGlRenderer::createTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    flush();
    GLuint handle = 0, framebuffer = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Creating a target may happen while another surface is being drawn, so that surface is bound
    // again whether or not this succeeded.
    bindSurface();
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &handle);
        logLine("cannot create a render target of " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto texture = makeRef<WebGlTexture>(this, handle, framebuffer, width, height, false);
    // Clears the new target through the normal path; the pop leaves the stack and the bound
    // surface as they were.
    pushTarget(texture.get(), true, Color4B::TRANSPARENT);
    popTarget();
    return texture;
}

void WebGlRenderer::pushTarget(Texture* target, bool clear, Color4B clearColor) {
    // Earlier draws belong to the surface they were issued for and must reach it before the
    // switch.
    flush();
    WebGlTexture* tex = backend(target);
    if (!tex || !tex->handle_ || !tex->framebuffer_) {
        logLine("drawing into a texture that is not a render target");
        // The null entry changes no binding, so draws until the matching pop go to the surface
        // already bound.
        targets_.emplace_back(nullptr);  // keeps push and pop paired
        return;
    }
    targets_.emplace_back(tex);
    bindSurface();
    if (clear) {
        glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void WebGlRenderer::popTarget() {
    // A pop without a push is ignored, as after beginFrame has emptied the stack.
    if (targets_.empty()) return;
    flush();
    targets_.pop_back();
    bindSurface();
}

bool WebGlRenderer::readPixels(Texture* target, Image& out) {
    WebGlTexture* tex = backend(target);
    if (!tex || !tex->handle_ || !tex->framebuffer_) return false;
    // The draws waiting in the batch may be meant for this very target.
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, tex->framebuffer_);
    // No row swap as in readFrame: a target already holds its top row first.
    Image image(tex->getPixelsWide(), tex->getPixelsHigh());
    glReadPixels(0, 0, image.getWidth(), image.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, image.getData());
    const bool ok = glGetError() == GL_NO_ERROR;
    bindSurface();
    if (!ok) {
        logLine("cannot read a render target back");
        return false;
    }
    // Blending into a target leaves colours multiplied by their alpha; an Image holds them plain.
    std::uint8_t* p = image.getData();
    for (std::size_t i = 0; i < image.getDataSize(); i += 4) {
        const unsigned a = p[i + 3];
        // Zero alpha has no colour to recover and would divide by zero; full alpha needs no
        // change.
        if (a == 0 || a == 255) continue;
        // Half of a is added to round to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. Additive drawing can leave a colour above its alpha, such as 200 at 100, which
        // works out at 510 and is capped at 255.
        for (int k = 0; k < 3; ++k) p[i + k] = static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
    out = std::move(image);
    return true;
}

bool WebGlRenderer::readFrame(Image& out) {
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int w = static_cast<int>(logicalSize_.width), h = static_cast<int>(logicalSize_.height);
    Image image(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.getData());
    const bool ok = glGetError() == GL_NO_ERROR;
    // Restores the current surface before the error check, so a failed read does not leave drawing
    // pointed at the window.
    bindSurface();
    if (!ok) {
        logLine("cannot read the frame back");
        return false;
    }
    // The window's rows come bottom first; an Image's top first. Nothing drawn is
    // translucent on the window: keep the read-back opaque.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> swap(row);
    std::uint8_t* p = image.getData();
    // Swaps rows from the outside in; with an odd height the middle row stays put, as in 5 rows,
    // where 0 trades with 4 and 1 with 3.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* top = p + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = p + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < image.getDataSize(); i += 4) p[i] = 255;
    out = std::move(image);
    return true;
}

}  // namespace engine::web
