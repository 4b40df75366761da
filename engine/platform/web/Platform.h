#pragma once
// The browser backend: a canvas with a WebGL context, the renderer on it, the page's input
// turned into touches and keys, and the frame loop on the browser's animation frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct EmscriptenVisibilityChangeEvent;

namespace engine {
class Image;
class Renderer;
}  // namespace engine

namespace engine::web {

struct PlatformConfig {
    // The canvas, as a CSS selector.
    std::string canvas = "#canvas";
    // The engine's window size in points for the whole run, one point a drawing-buffer
    // pixel: the canvas's size on the page times the device pixel ratio (pageSize).
    Size windowSize{1024, 680};
};

// Over the last minute of frames.
struct FrameStats {
    long frames = 0;
    // Frame time: from one drawn frame to the next, as the player sees it (the browser's
    // pace, its compositing and the GPU included).
    double meanMs = 0;
    double p95Ms = 0;
    // The program's own work in a frame (input, callbacks, actions, replies, issuing the drawing).
    double workMeanMs = 0;
    double workP95Ms = 0;
};

class WebGlRenderer;
class StbTextRasterizer;
class WebInput;
class PageSafeArea;

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The canvas's size on the page in device pixels: what the engine's window is.
    static Size pageSize(const std::string& canvas);

    // WebGL (2, else 1), renderer, text and input; sets the director's window size, its
    // safe insets (the page's, followed from then on) and renderer, and registers the
    // texture cache's purge.
    bool init(const PlatformConfig& config, std::string* error);
    // One frame: by default Director::tick with the measured time.
    using Frame = std::function<void(double dt)>;
    // Hands the frames to the browser and returns at once; `frame` runs on every
    // animation frame from then on, until the director asks to quit.
    void runLoop(Frame frame = {});
    // The frame as drawn, PNG or JPEG by the path's extension.
    bool screenshot(const std::string& path);
    bool readFrame(Image& out);
    // Called with false when the page goes out of sight (another tab, the screen off, the
    // home screen) and with true when it is shown again; the game pauses and resumes there.
    using Visibility = std::function<void(bool shown)>;
    void onVisibilityChange(Visibility handler);
    Renderer* renderer();
    FrameStats frameStats() const;
    int webGlVersion() const { return webGlVersion_; }

private:
    static void onFrame(void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    void frame();

    std::string canvas_;
    std::unique_ptr<WebGlRenderer> renderer_;
    std::unique_ptr<StbTextRasterizer> text_;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<PageSafeArea> safeArea_;
    Frame frame_;
    Visibility visibility_;
    double last_ = 0;
    long frames_ = 0;
    // The last frames' times and work, rings filled in step.
    std::vector<float> frameMs_;
    std::vector<float> workMs_;
    std::size_t nextSlot_ = 0;
    double lastDrawn_ = 0;  // when the last frame ran, 0 before the first
    int webGlVersion_ = 0;
    std::intptr_t context_ = 0;
    std::uint64_t texturePurge_ = 0;
};

}  // namespace engine::web
