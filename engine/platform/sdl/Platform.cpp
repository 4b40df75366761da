#include "engine/platform/sdl/Platform.h"

#include <SDL.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTextRasterizer.h"
#include "engine/render/TextureCache.h"

namespace engine::sdl {
namespace {
// A frame that took longer than this (a debugger stop, a dragged window) is not
// replayed as one huge step.
constexpr double kMaxFrameTime = 0.1;

// The OpenGL driver's own name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty
// when the renderer is not OpenGL.
std::string openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

struct Platform::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlInput input;
};

Platform::Platform() = default;

Platform::~Platform() {
    Director* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    if (texturePurge_ != 0) director->removePurgeHook(texturePurge_);
    if (text_ && TextRasterizer::getInstance() == text_.get()) TextRasterizer::setInstance(nullptr);
    // No worker may still be decoding through SDL_image once SDL is gone.
    TextureCache::getInstance()->cancelPreload();
    TextureCache::getInstance()->removeAllTextures();
    // Textures still held by nodes stay valid objects but lose their backend handle.
    if (renderer_) renderer_->releaseTextures();
    renderer_.reset();
    text_.reset();
    if (window_) {
        if (window_->renderer) SDL_DestroyRenderer(window_->renderer);
        if (window_->window) SDL_DestroyWindow(window_->window);
    }
    window_.reset();
    if (initialised_) SDL_Quit();
}

bool Platform::init(const PlatformConfig& config, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (initialised_) {
        if (error) *error = "the platform is already running";
        return false;
    }
#if defined(__GLIBC__)
    // Every screen reads, resamples and drops pictures of several megabytes. glibc raises its
    // threshold for giving such blocks their own mapping each time one is freed, after which
    // they come from the heap and its freed holes stay resident: the process grows with every
    // screen. A fixed threshold returns each picture's memory when it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const bool useOpenGL = config.headless && config.headlessRenderer == "opengl";
    if (config.headless) {
        // The environment wins over hints for some drivers: set both before SDL starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, config.headlessRenderer.c_str());
        // The offscreen surface stays in memory: no OpenGL library is loaded behind it
        // (whose allocations the leak checker could not attribute once it is unloaded).
        if (!useOpenGL) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Nothing polls SDL's quit event in a headless run: Ctrl-C and SIGTERM end it at once.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    RendererKind windowRenderer = RendererKind::Software;
    if (!config.headless) {
        std::string why;
        windowRenderer = chooseRenderer(config.renderer, probeRenderer(), &why);
        logDebug(why);
        if (windowRenderer == RendererKind::Software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            // The window's own framebuffer, not one behind an OpenGL context.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        } else if (config.renderer == "opengl") {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return fail("cannot start SDL");
    initialised_ = true;

    Size size = config.windowSize;
    const bool openGlWindow = useOpenGL || (!config.headless && windowRenderer == RendererKind::OpenGL);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (openGlWindow ? SDL_WINDOW_OPENGL : 0);
    if (config.fullscreen && !config.headless) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) size = {static_cast<float>(mode.w), static_cast<float>(mode.h)};
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) {
        if (error) *error = "the window size must be positive";
        return false;
    }
    window_ = std::make_unique<Window>();
    window_->window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_->window) return fail("cannot open the window");
    // Headless pixels come from the software renderer so that they are the same everywhere.
    const bool software = config.headless ? !useOpenGL : windowRenderer == RendererKind::Software;
    const Uint32 rendererFlags = (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE;
    window_->renderer = SDL_CreateRenderer(window_->window, -1, rendererFlags);
    // A GPU node that cannot draw for this display (a virtual X server) still ends in a
    // software OpenGL: its frames are slower than SDL's software renderer's, so swap now.
    if (window_->renderer && !config.headless && config.renderer != "opengl") {
        if (const std::string gl = openGlRendererName(window_->renderer); isSoftwareOpenGL(gl)) {
            logDebug("software renderer: OpenGL is " + gl);
            SDL_DestroyRenderer(window_->renderer);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            window_->renderer = SDL_CreateRenderer(window_->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (!window_->renderer && !config.headless)
        window_->renderer = SDL_CreateRenderer(window_->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!window_->renderer) return fail("cannot create the renderer");
    // The start size stays the engine's size; SDL scales the picture and the mouse.
    SDL_RenderSetLogicalSize(window_->renderer, w, h);

    installImageCodec();
    setWindowIcon(config.iconFile);
    renderer_ = std::make_unique<SdlRenderer>(window_->renderer, size);
    text_ = std::make_unique<SdlTextRasterizer>();
    if (!text_->ready()) logLine(std::string("text labels are off: ") + TTF_GetError());
    TextRasterizer::setInstance(text_.get());
    window_->input = SdlInput(window_->window, window_->renderer, size);
    window_->input.onVisibilityChange(config.onVisibilityChange);

    Director* director = Director::getInstance();
    director->setWinSize(size);
    director->setRenderer(renderer_.get());
    // The textures are this backend's: their purge comes and goes with it.
    texturePurge_ = director->addPurgeHook([] { TextureCache::getInstance()->removeUnusedTextures(); });
    return true;
}

void Platform::pumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        window_->input.handle(event);
    }
}

void Platform::present() {
    if (window_ && window_->renderer) SDL_RenderPresent(window_->renderer);
}

void Platform::runLoop() {
    if (!window_) return;
    Director* director = Director::getInstance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double last = now();
    while (!quit_ && !director->isQuitRequested()) {
        pumpEvents();
        if (quit_ || director->isQuitRequested()) break;
        if (!director->isAnimating()) {
            // Minimised: no frames, just wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 250);
            last = now();
            continue;
        }
        const double frameStart = now();
        double dt = frameStart - last;
        last = frameStart;
        if (dt > kMaxFrameTime) dt = kMaxFrameTime;
        director->tick(dt);
        present();
        const double spare = director->getAnimationInterval() - (now() - frameStart);
        if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000));
    }
}

bool Platform::readFrame(Image& out) { return renderer_ && renderer_->readFrame(out); }

bool Platform::screenshot(const std::string& path) {
    Image frame;
    if (!readFrame(frame)) return false;
    return frame.writeFile(path);
}

Renderer* Platform::renderer() { return renderer_.get(); }

void Platform::setWindowIcon(const std::string& file) {
    if (file.empty()) return;
    std::string error;
    auto icon = Image::decodeFile(file, &error);
    if (!icon) {
        logLine("window icon: " + error);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon->getData()), icon->getWidth(), icon->getHeight(), 32, icon->getWidth() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_->window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine::sdl
