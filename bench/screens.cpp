// Frame and build times of the title and the first kitchen step, headless at 1024 × 680
// (update and draw of one frame). CONE_BENCH_RENDERER=opengl draws through OpenGL
// offscreen where the machine has it; the default is the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/SelectMaterialView.h"
#include "game/menus/HomeView.h"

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

std::size_t liveNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const auto& child : node->getChildren()) n += liveNodes(child);
    return n;
}

// One frame as the window loop runs it: update, draw, present.
void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    session().platform().present();
}

void BM_TitleFrameWithStars(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    play("wait 3\n");  // the stars reach their steady number
    for (auto _ : state) tickFrame();
    state.counters["live_nodes"] = static_cast<double>(liveNodes(engine::Director::getInstance()->getRunningScene()));
}
BENCHMARK(BM_TitleFrameWithStars)->Unit(benchmark::kMillisecond);

void BM_TitleNodesAfter60sOfStars(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    for (auto _ : state) play("wait 60\n");
    state.counters["live_nodes"] = static_cast<double>(liveNodes(engine::Director::getInstance()->getRunningScene()));
}
BENCHMARK(BM_TitleNodesAfter60sOfStars)->Unit(benchmark::kMillisecond)->Iterations(1);

template <typename View>
void BM_Build(benchmark::State& state) {
    session();
    for (auto _ : state) {
        auto view = TovoBaseView::create<View>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);  // empties the layers again
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_Build, HomeView)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Build, SelectMaterialView)->Unit(benchmark::kMillisecond);

void BM_SelectFrame(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    play("wait 1\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_SelectFrame)->Unit(benchmark::kMillisecond);

void BM_SelectFrameDuringDragWithHand(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    play("wait 1\ndown tool/*/shui\nmove 300 500 0.2\n");
    for (auto _ : state) tickFrame();
    play("up\n");
}
BENCHMARK(BM_SelectFrameDuringDragWithHand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
