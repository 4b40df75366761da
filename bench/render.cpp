// Our renderer drawing N sprites through the scene graph, against a hand-written SDL copy
// loop drawing the same sprites (same pictures, places, angles, tints), on the offscreen
// software renderer and, when it can be made, on OpenGL offscreen. After the run the
// ratio of each pair is printed (ours / plain SDL; the goal is at most 1.03).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Two draw routines, one through the scene graph and one straight through SDL, take their sprites
// from the same seeded list and their disc texture from the same cached backend, so a pair differs
// only in the drawing path. Main registers both routines for each driver and size, and a backend
// is opened when a benchmark first asks for it. The reporter keeps times under the run's name,
// which main rebuilds afterwards to find the two halves of each ratio. Backends outlive the
// benchmarks and must be cleared before SDL shuts down.
constexpr int kWidth = 1024, kHeight = 680;

// A 64 × 64 soft disc: translucent edges, so blending is part of the work.
Image discPicture() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The distance is measured from the middle of the picture, between pixels 31 and 32.
            // Pixel (0, 31) gives d of about 0.985 and alpha 7, while the corner (0, 0) gives
            // about 1.39 and is cut to 0; without that test the negative result would not fit a
            // byte.
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            std::uint8_t* p = image.getData() + (y * 64 + x) * 4;
            p[0] = 250, p[1] = 180, p[2] = 200;
            p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
        }
    return image;
}

struct Backend {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<sdl::SdlRenderer> renderer;
    RefPtr<Texture> disc;
    bool ok = false;
    ~Backend() {
        // The texture and the wrapper go before the SDL renderer they were made from, and the
        // window goes last.
        disc.reset();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
};

std::map<std::string, Backend>& backends() {
    static std::map<std::string, Backend> all;
    return all;
}

Backend& backend(const std::string& driver) {
    // A failed driver stays in the map with ok false, so later benchmarks skip at once instead of
    // trying again. Map references stay valid when the other driver is added.
    auto [it, fresh] = backends().try_emplace(driver);
    Backend& b = it->second;
    if (!fresh) return b;
    // SDL turns batching off by default when a driver is asked for by name, as the next hint does,
    // so it is switched on explicitly for both sides.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    const Uint32 flags = driver == "opengl" ? SDL_WINDOW_OPENGL : 0;
    b.window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, flags);
    if (b.window) b.sdl = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    // The driver hint is only a preference and SDL may fall back to another renderer, so the name
    // is compared to keep results from being filed under the wrong driver.
    if (!b.sdl || SDL_GetRendererInfo(b.sdl, &info) != 0 || driver != info.name) {
        std::fprintf(stderr, "no %s renderer offscreen: %s\n", driver.c_str(), SDL_GetError());
        return b;
    }
    SDL_RenderSetLogicalSize(b.sdl, kWidth, kHeight);
    b.renderer = std::make_unique<sdl::SdlRenderer>(b.sdl, Size(kWidth, kHeight));
    b.disc = b.renderer->createTexture(discPicture());
    b.ok = b.disc != nullptr;
    return b;
}

// Waits until the frame is really drawn: a GPU driver queues the work otherwise, and the
// queue, not the drawing, would be measured.
void finish(SDL_Renderer* sdl) {
    std::uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

struct Placement {
    Vec2 position;
    float scale, rotation;
    Color3B tint;
    std::uint8_t opacity;
};

std::vector<Placement> placements(int n, bool rotated) {
    std::vector<Placement> out;
    std::uint32_t seed = 12345;
    auto next = [&] {
        // The fixed seed gives both sides of a pair the same sprites. The arithmetic wraps at 32
        // bits, and the upper 24 bits become a float from 0 up to but not including 1: the first
        // draw is about 0.0204, an x of about 20.9.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Braced lists evaluate left to right, so the draw order is fixed. Unrotated sprites skip the
    // angle's draw, so the rotated and unrotated lists differ beyond their angles; only runs with
    // equal arguments are comparable.
    for (int i = 0; i < n; ++i)
        out.push_back({{next() * kWidth, next() * kHeight},
                       0.5f + next(),
                       rotated ? next() * 360 : 0.0f,
                       {static_cast<std::uint8_t>(128 + next() * 127), 255, static_cast<std::uint8_t>(128 + next() * 127)},
                       static_cast<std::uint8_t>(128 + next() * 127)});
    return out;
}

void OursDrawingSprites(benchmark::State& state, const std::string& driver) {
    Backend& b = backend(driver);
    if (!b.ok) {
        state.SkipWithError(("no " + driver + " renderer").c_str());
        return;
    }
    Director* director = Director::getInstance();
    director->setRenderer(b.renderer.get());
    auto scene = Scene::create();
    for (const Placement& p : placements(static_cast<int>(state.range(0)), state.range(1) != 0)) {
        auto s = Sprite::createWithTexture(b.disc.get());
        s->setPosition(p.position);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setColor(p.tint);
        s->setOpacity(p.opacity);
        scene->addChild(s.get());
    }
    director->runWithScene(scene.get());
    for (auto _ : state) {
        director->drawScene();
        finish(b.sdl);
    }
    // The director is a singleton, so it must let go of this scene and renderer before another
    // driver's run or the clearing of the backends.
    director->runWithScene(nullptr);
    director->setRenderer(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PlainSdlDrawingSprites(benchmark::State& state, const std::string& driver) {
    Backend& b = backend(driver);
    if (!b.ok) {
        state.SkipWithError(("no " + driver + " renderer").c_str());
        return;
    }
    SDL_Texture* tex = static_cast<sdl::SdlTexture*>(b.disc.get())->handle();
    struct Copy {
        SDL_FRect dst;
        double angle;
        Color3B tint;
        std::uint8_t alpha;
    };
    std::vector<Copy> copies;
    for (const Placement& p : placements(static_cast<int>(state.range(0)), state.range(1) != 0)) {
        const float size = 64 * p.scale;
        // Scene positions are sprite centres with y upwards, while SDL wants the top left corner
        // with y downwards. A sprite at (100, 200) with scale 1 lands at x 68 and y 680 - 200 - 32
        // = 448.
        copies.push_back({{p.position.x - size / 2, kHeight - p.position.y - size / 2, size, size}, p.rotation, p.tint,
                          p.opacity});
    }
    const SDL_Rect src{0, 0, 64, 64};
    for (auto _ : state) {
        SDL_SetRenderTarget(b.sdl, nullptr);
        SDL_SetRenderDrawColor(b.sdl, 0, 0, 0, 255);
        SDL_RenderClear(b.sdl);
        for (const Copy& c : copies) {
            // Tint, alpha and blend mode belong to the one shared texture, so they are set again
            // before each copy.
            SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(tex, c.alpha);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            if (c.angle == 0)
                SDL_RenderCopyF(b.sdl, tex, &src, &c.dst);
            else
                SDL_RenderCopyExF(b.sdl, tex, &src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(b.sdl);
        finish(b.sdl);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Keeps each run's time per iteration so the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions the median stands for the pair; a single run stands for itself.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
            // The run name carries no aggregate suffix, so a median and a single run land under
            // the same key. Skipped runs leave no entry, which main prints as not measured.
            times[r.run_name.str()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Times {
        double real = 0, cpu = 0;
    };
    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const char* drivers[] = {"software", "opengl"};
    for (const char* d : drivers) {
        const std::string driver = d;
        // The driver is captured by value because the benchmark runs after this loop's string is
        // gone.
        benchmark::RegisterBenchmark(("Ours/" + driver).c_str(), [driver](benchmark::State& s) {
            OursDrawingSprites(s, driver);
        })->ArgsProduct({{100, 1000}, {0, 1}})->ArgNames({"sprites", "rotated"})->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlainSdl/" + driver).c_str(), [driver](benchmark::State& s) {
            PlainSdlDrawingSprites(s, driver);
        })->ArgsProduct({{100, 1000}, {0, 1}})->ArgNames({"sprites", "rotated"})->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* d : drivers)
        for (int n : {100, 1000})
            for (int rotated : {0, 1}) {
                // This must match the names the library builds from the argument names and values,
                // such as software/sprites:100/rotated:0, or the lookups find nothing.
                const std::string suffix =
                    std::string(d) + "/sprites:" + std::to_string(n) + "/rotated:" + std::to_string(rotated);
                auto ours = reporter.times.find("Ours/" + suffix);
                auto plain = reporter.times.find("PlainSdl/" + suffix);
                if (ours == reporter.times.end() || plain == reporter.times.end()) {
                    std::printf("ratio %-34s not measured\n", suffix.c_str());
                    continue;
                }
                std::printf("ratio %-34s ours / plain SDL: real %.3f, cpu %.3f\n", suffix.c_str(),
                            ours->second.real / plain->second.real, ours->second.cpu / plain->second.cpu);
            }
    benchmark::Shutdown();
    // Left to static destruction, the backends would destroy their windows and renderers after
    // SDL_Quit.
    backends().clear();
    SDL_Quit();
    return 0;
}
