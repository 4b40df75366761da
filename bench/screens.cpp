// Frame and build times of the title and the first kitchen step, headless at 1024 × 680
// (update and draw of one frame). CONE_BENCH_RENDERER=opengl draws through OpenGL
// offscreen where the machine has it; the default is the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/GameSession.h"
#include "bench/support/BenchSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/SelectMaterialView.h"
#include "game/menus/HomeView.h"

namespace {

using bench::play;
using bench::session;
using bench::tickFrame;

std::size_t liveNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const auto& child : node->getChildren()) n += liveNodes(child);
    return n;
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
        // A view that never entered the scene still holds the actions its build started, and
        // the action manager holds each node that runs one: without the cleanup a removal
        // would give, every build left its animated nodes behind and slowed the next frames.
        view->cleanup();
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

// The exit dialog over the title: the dimmed window behind the card.
void BM_ExitDialogFrame(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    play("wait 1\nkey back\nwait 0.6\n");
    for (auto _ : state) tickFrame();
    play("key back\nwait 0.6\n");
}
BENCHMARK(BM_ExitDialogFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
