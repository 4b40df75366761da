// The soft-serve step's costs, headless on the software renderer: building the whole scene
// (the machine's front with both sub-views and their panels), and one frame (update, draw,
// present) while the salt is shaken into the machine and while the cold vapour rises from
// the nozzle, at 1024 x 680 and 2160 x 1080.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/MakeIceCreamView.h"

namespace {

std::unique_ptr<GameSession>& session() {
    static std::unique_ptr<GameSession> s;
    return s;
}

// One session at a time, started again when a benchmark asks for another window.
void sessionAt(int width, int height) {
    static int currentWidth = 0, currentHeight = 0;
    if (session() && currentWidth == width && currentHeight == height) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (session()) TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    session().reset();
    session() = std::make_unique<GameSession>();
    SessionConfig config;
    const char* assets = std::getenv("CONE_ASSETS");
    config.assetRoot = assets ? assets : "build/assets";
    config.headless = true;
    config.launch = false;
    config.windowSize = {static_cast<float>(width), static_cast<float>(height)};
    std::string error;
    if (!session()->start(config, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    currentWidth = width;
    currentHeight = height;
}

void play(const char* commands) {
    ScenarioHooks hooks;
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    if (runner.runText(commands) != 0) std::exit(1);
}

void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    session()->platform().present();
}

MakeIceCreamView* freshScene() {
    TovoScreenManager::getInstance()->changeScene(SCENE_ICECREAM, false);
    auto* view = dynamic_cast<MakeIceCreamView*>(TovoMainLayer::getInstance()->getUINode());
    if (!view) std::exit(1);
    play("wait 0.6\n");
    return view;
}

void BM_IceCreamBuild(benchmark::State& state) {
    sessionAt(1024, 680);
    for (auto _ : state) {
        auto view = TovoBaseView::create<MakeIceCreamView>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoBgLayer::getInstance()->removeAllChildren();  // each build adds its background
        TovoEffectLayer::getInstance()->removeAllChildren();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IceCreamBuild)->Unit(benchmark::kMillisecond);

// The same with every picture loaded afresh, as on arrival after the switcher's purge.
void BM_IceCreamBuildColdCache(benchmark::State& state) {
    sessionAt(1024, 680);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::getInstance()->purgeCachedData();
        state.ResumeTiming();
        auto view = TovoBaseView::create<MakeIceCreamView>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoBgLayer::getInstance()->removeAllChildren();
        TovoEffectLayer::getInstance()->removeAllChildren();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IceCreamBuildColdCache)->Unit(benchmark::kMillisecond);

// The frames between the first shake (0.1 s) and the last grains of the fourth (1.8 s).
void BM_IceCreamFrameWhileSalting(benchmark::State& state) {
    sessionAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    freshScene();
    play("tap root/kaikou\nwait 0.3\ndown tool/*/yan\nmove root/yan 0.3\nup\nwait 0.1\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_IceCreamFrameWhileSalting)->Args({1024, 680})->Args({2160, 1080})->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The frames while the vapour puffs swell and fade, from 0.3 s after the pull.
void BM_IceCreamFrameWithColdVapour(benchmark::State& state) {
    sessionAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MakeIceCreamView* view = freshScene();
    play("tap root/kaikou\nwait 0.3\n");
    view->addZhengShi();
    play("drag root/dantongbtn to root/dantong\ntap root/naiyou\ntap yes\ntap root/kaiguan\nwait 0.35\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_IceCreamFrameWithColdVapour)->Args({1024, 680})->Args({2160, 1080})->Iterations(90)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
