#include "engine/platform/web/Platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/web/PageSafeArea.h"
#include "engine/platform/web/StbImageCodec.h"
#include "engine/platform/web/StbTextRasterizer.h"
#include "engine/platform/web/WebGlRenderer.h"
#include "engine/platform/web/WebInput.h"
#include "engine/render/TextureCache.h"

namespace engine::web {
namespace {
// A frame after a long pause (a background tab, a debugger stop) is not replayed as one huge step.
constexpr double kMaxFrameTime = 0.1;
// The frames the statistics cover: the last minute at 60 frames a second.
constexpr std::size_t kKeptFrames = 3600;
// A gap between frames this long is a pause, not a slow frame.
constexpr double kPauseMs = 1000;
// The browser may take the WebGL context away (a tablet short of memory, a driver reset).
// Every texture goes with it, and the pictures held by render textures cannot all be drawn
// again from here: the frames stop, and once the context is back the page starts again.
EM_BOOL onContextLost(int, const void*, void*) {
    Director::getInstance()->stopAnimation();
    logLine("the WebGL context was lost");
    return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL onContextRestored(int, const void*, void*) {
    emscripten_run_script("location.reload()");
    return EM_TRUE;
}

}  // namespace

Platform::Platform() = default;

Platform::~Platform() {
    emscripten_cancel_main_loop();
    if (visibility_) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (!canvas_.empty()) {
        emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, nullptr);
    }
    Director* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    if (texturePurge_ != 0) director->removePurgeHook(texturePurge_);
    if (text_ && TextRasterizer::getInstance() == text_.get()) TextRasterizer::setInstance(nullptr);
    TextureCache::getInstance()->removeAllTextures();
    if (renderer_) renderer_->releaseTextures();
    renderer_.reset();
    input_.reset();
    safeArea_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

Size Platform::pageSize(const std::string& canvas) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas.c_str(), &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    return {static_cast<float>(std::lround(w * ratio)), static_cast<float>(std::lround(h * ratio))};
}

bool Platform::init(const PlatformConfig& config, std::string* error) {
    if (renderer_) {
        if (error) *error = "the platform is already running";
        return false;
    }
    canvas_ = config.canvas;
    const Size size = config.windowSize;
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) {
        if (error) *error = "the canvas has no size on the page";
        return false;
    }
    emscripten_set_canvas_element_size(canvas_.c_str(), w, h);

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    }
    if (context <= 0) {
        if (error) *error = "this browser offers no WebGL";
        return false;
    }
    context_ = context;
    webGlVersion_ = attributes.majorVersion;
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_FALSE, &onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_FALSE, &onContextRestored);

    installImageCodec();
    renderer_ = std::make_unique<WebGlRenderer>(size);
    if (!renderer_->init(error)) return false;
    text_ = std::make_unique<StbTextRasterizer>();
    TextRasterizer::setInstance(text_.get());
    input_ = std::make_unique<WebInput>(canvas_, size);

    Director* director = Director::getInstance();
    director->setWinSize(size);
    safeArea_ = std::make_unique<PageSafeArea>(canvas_);
    safeArea_->read();
    director->setRenderer(renderer_.get());
    texturePurge_ = director->addPurgeHook([] { TextureCache::getInstance()->removeUnusedTextures(); });
    logDebug("WebGL " + std::to_string(webGlVersion_) + ", " + std::to_string(w) + "x" + std::to_string(h));
    return true;
}

void Platform::runLoop(Frame frame) {
    frame_ = frame ? std::move(frame) : Frame([](double dt) { Director::getInstance()->tick(dt); });
    last_ = emscripten_get_now();
    // The browser's animation frames, never a loop of our own: main returns and the page runs.
    emscripten_set_main_loop_arg(&Platform::onFrame, this, 0, EM_FALSE);
}

void Platform::onVisibilityChange(Visibility handler) {
    visibility_ = std::move(handler);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, visibility_ ? &Platform::onVisibility : nullptr);
}

int Platform::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* platform = static_cast<Platform*>(self);
    if (platform->visibility_) platform->visibility_(!event->hidden);
    // The frame after the pause starts the clock afresh: the time away is no frame's step.
    platform->last_ = emscripten_get_now();
    return EM_FALSE;
}

void Platform::onFrame(void* self) { static_cast<Platform*>(self)->frame(); }

void Platform::frame() {
    Director* director = Director::getInstance();
    if (director->isQuitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double start = emscripten_get_now();
    double dt = (start - last_) / 1000.0;
    last_ = start;
    if (!director->isAnimating()) return;
    if (safeArea_) safeArea_->follow();
    dt = std::clamp(dt, 0.0, kMaxFrameTime);
    frame_(dt);
    const auto work = static_cast<float>(emscripten_get_now() - start);
    ++frames_;
    // A frame time needs a frame just before it: the first frame, and the first after a
    // pause (a hidden page), have none.
    const bool follows = lastDrawn_ > 0 && start - lastDrawn_ <= kPauseMs;
    const auto interval = static_cast<float>(start - lastDrawn_);
    lastDrawn_ = start;
    if (!follows) return;
    if (workMs_.size() < kKeptFrames) {
        workMs_.push_back(work);
        frameMs_.push_back(interval);
    } else {
        workMs_[nextSlot_] = work;
        frameMs_[nextSlot_] = interval;
    }
    nextSlot_ = (nextSlot_ + 1) % kKeptFrames;
}

namespace {
// Mean and 95th percentile (nearest rank) of the kept times.
std::pair<double, double> summary(std::vector<float> ms) {
    if (ms.empty()) return {0, 0};
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (float m : ms) sum += m;
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(ms.size())));
    return {sum / static_cast<double>(ms.size()), ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1]};
}
}  // namespace

FrameStats Platform::frameStats() const {
    FrameStats stats;
    stats.frames = frames_;
    std::tie(stats.meanMs, stats.p95Ms) = summary(frameMs_);
    std::tie(stats.workMeanMs, stats.workP95Ms) = summary(workMs_);
    return stats;
}

bool Platform::readFrame(Image& out) { return renderer_ && renderer_->readFrame(out); }

bool Platform::screenshot(const std::string& path) {
    Image frame;
    if (!readFrame(frame)) return false;
    return frame.writeFile(path);
}

Renderer* Platform::renderer() { return renderer_.get(); }

}  // namespace engine::web
