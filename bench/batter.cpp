// Build and frame times of the batter step, headless at 1024 × 680 on the software
// renderer unless CONE_BENCH_RENDERER says otherwise: building the screen, a steady frame
// (the active tool wiggling, its sparkle and the opening hint hand), and the frames of a
// pouring animation.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "bench/support/BenchSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/MakeBatterView.h"

namespace {

using bench::play;
using bench::session;
using bench::tickFrame;

void BM_BatterBuild(benchmark::State& state) {
    session();
    for (auto _ : state) {
        auto view = TovoBaseView::create<MakeBatterView>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);  // empties the layers again
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BatterBuild)->Unit(benchmark::kMillisecond);

// As the switcher builds it: after the purge, so every picture is loaded again.
void BM_BatterBuildAfterPurge(benchmark::State& state) {
    session();
    for (auto _ : state) {
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        engine::Director::getInstance()->purgeCachedData();
        state.ResumeTiming();
        auto view = TovoBaseView::create<MakeBatterView>();
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(BM_BatterBuildAfterPurge)->Unit(benchmark::kMillisecond);

void BM_BatterSteadyFrame(benchmark::State& state) {
    session();
    TovoScreenManager::getInstance()->changeScene(SCENE_BATTER, false);
    play("wait 1\n");
    for (auto _ : state) tickFrame();
}
BENCHMARK(BM_BatterSteadyFrame)->Unit(benchmark::kMillisecond);

// The first frames, while the flour's sparkle is still flying.
void BM_BatterFrameWithSparkle(benchmark::State& state) {
    session();
    constexpr int kFrames = 24;  // the burst's life
    for (auto _ : state) {
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_BATTER, false);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) tickFrame();
    }
    state.counters["frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatterFrameWithSparkle)->Unit(benchmark::kMillisecond);

// One whole pouring of the flour, 1.8 s of frames; "frame" is the time of one of them.
void BM_BatterFramesOfAPour(benchmark::State& state) {
    session();
    constexpr int kFrames = 108;
    for (auto _ : state) {
        state.PauseTiming();
        TovoScreenManager::getInstance()->changeScene(SCENE_BATTER, false);
        play("wait 0.5\ndrag tool/*/mianfen to root/mianfen\nwait 0.4\ntap root/mianfen\n");
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) tickFrame();
    }
    state.counters["frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatterFramesOfAPour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
