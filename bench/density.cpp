// The cost of sharp pictures at a large window: frame and build times of the first kitchen
// step and the title, headless at 2160 × 1080 (CONE_BENCH_WINDOW=WxH for another size).
// Point CONE_ASSETS at an asset tree without the NAME@2x.png files to time the 1x pictures
// at the same window (they fall back to 1x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/SelectMaterialView.h"

namespace {

engine::Size benchWindow() {
    int w = 2160, h = 1080;
    if (const char* text = std::getenv("CONE_BENCH_WINDOW")) std::sscanf(text, "%dx%d", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

GameSession& session() {
    static GameSession* s = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* created = new GameSession();
        SessionConfig config;
        const char* assets = std::getenv("CONE_ASSETS");
        config.assetRoot = assets ? assets : "build/assets";
        config.headless = true;
        config.launch = false;
        config.windowSize = benchWindow();
        std::string error;
        if (!created->start(config, &error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(1);
        }
        return created;
    }();
    return *s;
}

void play(const char* commands) {
    static ScenarioRunner* runner = [] {
        ScenarioHooks hooks;
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        auto* r = new ScenarioRunner(hooks);
        r->setEcho(false);
        return r;
    }();
    if (runner->runText(commands) != 0) std::exit(1);
}

void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    session().platform().present();
}

void BM_SelectFrame(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    play("wait 1\n");
    for (auto _ : state) tickFrame();
    state.counters["density"] = engine::TextureCache::getInstance()->getPictureDensity();
}
BENCHMARK(BM_SelectFrame)->Unit(benchmark::kMillisecond);

void BM_TitleFrame(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    play("wait 3\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

// Building the screen with its pictures read from disk (the cache emptied each time).
void BM_BuildSelectFromDisk(benchmark::State& state) {
    session();
    for (auto _ : state) {
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        engine::TextureCache::getInstance()->removeUnusedTextures();
        state.ResumeTiming();
        auto view = TovoBaseView::create<SelectMaterialView>();
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(BM_BuildSelectFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
