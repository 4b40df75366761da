// The cone step, headless at 1024 × 680 on the software renderer (CONE_BENCH_RENDERER=opengl
// for OpenGL offscreen): how long the screen takes to build, with its pictures cached and
// after a purge as the switcher does it, and one frame (update, draw,
// present) while the wafer bakes, with steam on the three vents and the timer running, and
// while the shape chooser dims the kitchen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/MakeConeProView.h"
#include "game/kitchen/MakeConeView.h"

namespace {

GameSession& session() {
    static GameSession* s = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* created = new GameSession();
        SessionConfig config;
        const char* assets = std::getenv("CONE_ASSETS");
        config.assetRoot = assets ? assets : "build/assets";
        config.headless = true;
        if (const char* renderer = std::getenv("CONE_BENCH_RENDERER")) config.headlessRenderer = renderer;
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

// Fills the oven and closes it; the steam has reached its steady amount after two seconds.
void bakeForTwoSeconds() {
    TovoScreenManager::getInstance()->changeScene(SCENE_CONE, false);
    play("wait 0.3\ntap kaoxiangkaibtn\nwait 0.4\ndrag root/shaozi to wan/mianhu\nwait 0.8\n"
         "drag root/shaozi to kaoxiangkai/shaozi\nwait 1.1\ntap kaoxiangguanbtn\nwait 2\n");
}

void BM_ConeBuild(benchmark::State& state) {
    session();
    for (auto _ : state) {
        auto view = TovoBaseView::create<MakeConeView>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);  // empties the layers again
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConeBuild)->Unit(benchmark::kMillisecond);

// As the switcher builds it: after the caches were purged, so every picture is read again.
void BM_ConeBuildCold(benchmark::State& state) {
    session();
    for (auto _ : state) {
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        engine::Director::getInstance()->purgeCachedData();
        state.ResumeTiming();
        auto view = TovoBaseView::create<MakeConeView>();
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(BM_ConeBuildCold)->Unit(benchmark::kMillisecond);

// 400 frames end before the oven opens itself at nine seconds.
void BM_ConeFrameWhileBaking(benchmark::State& state) {
    session();
    bakeForTwoSeconds();
    auto* scene = dynamic_cast<MakeConeView*>(TovoMainLayer::getInstance()->getUINode());
    for (auto _ : state) tickFrame();
    if (!scene || !scene->getProView()) state.SkipWithError("the oven was not baking to the end");
}
BENCHMARK(BM_ConeFrameWhileBaking)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ConeFrameWithTheShapeChooser(benchmark::State& state) {
    session();
    bakeForTwoSeconds();
    play("wait 1.5\ntap kaoxiangkaibtn\nwait 0.5\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_ConeFrameWithTheShapeChooser)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
