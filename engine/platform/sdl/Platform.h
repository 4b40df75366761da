#pragma once
// The SDL2 backend: a window (or an offscreen surface for tests and headless runs), the
// renderer on it, input turned into touches and keys, and the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Image;
class Renderer;
}  // namespace engine

namespace engine::sdl {

struct PlatformConfig {
    Size windowSize{1024, 680};
    bool fullscreen = false;
    bool headless = false;  // offscreen video, software renderer, dummy audio
    std::string title = "Cone Kitchen";
    // A PNG for the window's icon; none when empty or unreadable.
    std::string iconFile;
    // Headless only: "opengl" draws offscreen through OpenGL where the machine has it
    // (benchmarks); tests keep the software renderer's exact pixels.
    std::string headlessRenderer = "software";
    // A window's renderer: "software", "opengl" or "auto" (see RendererChoice.h).
    std::string renderer = "auto";
    // The game going out of sight (false) and coming back (true); see SdlInput.
    std::function<void(bool shown)> onVisibilityChange;
};

class SdlRenderer;
class SdlTextRasterizer;

class Platform {
public:
    Platform();
    ~Platform();  // releases the textures' backend before SDL_Quit
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // SDL, window and renderer; sets the director's window size (the display's size when
    // full screen) and renderer, and registers the texture cache's purge.
    bool init(const PlatformConfig& config, std::string* error);
    // The real window's loop until the director asks to quit or the window closes.
    void runLoop();
    // SDL events to director input; also used headless.
    void pumpEvents();
    // Shows the last drawn frame.
    void present();
    // The frame as drawn, PNG or JPEG by the path's extension.
    bool screenshot(const std::string& path);
    // The frame as drawn, RGBA rows from the top.
    bool readFrame(Image& out);
    Renderer* renderer();
    bool isQuitting() const { return quit_; }

private:
    void setWindowIcon(const std::string& file);
    struct Window;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlTextRasterizer> text_;
    bool quit_ = false;
    bool initialised_ = false;
    std::uint64_t texturePurge_ = 0;  // the director's id for the texture cache's purge
};

}  // namespace engine::sdl
