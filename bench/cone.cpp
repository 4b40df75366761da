// The cone step, headless at 1024 × 680 on the software renderer (CONE_BENCH_RENDERER=opengl
// for OpenGL offscreen): how long the screen takes to build, with its pictures cached and
// after a purge as the switcher does it, and one frame (update, draw,
// present) while the wafer bakes, with steam on the three vents and the timer running, and
// while the shape chooser dims the kitchen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "bench/support/BenchSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/MakeConeProView.h"
#include "game/kitchen/MakeConeView.h"

namespace {

using bench::play;
using bench::session;
using bench::tickFrame;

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
