// Frame and build times of every screen, headless on the software renderer unless
// CONE_BENCH_RENDERER says otherwise, at 1024 x 680 and 2160 x 1080.
//
// Frame/STATE/WxH: one frame (update, draw, present) at a moment of play, reached by the
// scenario commands of the state's row in bench/support/ScreenStates.h. Build/SCREEN/WxH and BuildCold/SCREEN/WxH: the
// view of each screen of the screen table made with its pictures cached, and after the purge
// the switcher does on every switch, so every picture is read again. Switch/SCREEN/WxH: the
// frames of a switch to the screen with the loading picture, paced at 60 a second, the
// longest and the build's.
// The goals: a frame within 4 ms at 1024 x 680 and 8 ms at 2160 x 1080.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSession.h"
#include "bench/support/ScreenStates.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenTable.h"

namespace {

using bench::ScreenState;
using bench::tickFrame;
using bench::states;

const std::vector<engine::Size> kWindows = {{1024, 680}, {2160, 1080}};

std::string sizeName(engine::Size w) {
    return std::to_string(static_cast<int>(w.width)) + "x" + std::to_string(static_cast<int>(w.height));
}

void frameOf(benchmark::State& state, const ScreenState* s, engine::Size window) {
    bench::sessionAt(window);
    bench::reach(*s);
    for (auto _ : state) tickFrame();
    bench::leave(*s);
    state.counters["textures"] = static_cast<double>(engine::TextureCache::getInstance()->getTextureCount());
}

// The view alone, taken down as a removal would: a view that never entered the scene still
// holds the actions its build started, and they would slow every frame after.
void buildOf(benchmark::State& state, const TovoScreen* screen, engine::Size window, bool cold) {
    bench::sessionAt(window);
    TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            engine::Director::getInstance()->purgeCachedData();
            state.ResumeTiming();
        }
        engine::RefPtr<engine::Node> view = screen->makeView();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        state.counters["textures"] = static_cast<double>(engine::TextureCache::getInstance()->getTextureCount());
        view->cleanup();
        view.reset();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);  // empties the layers again
        state.ResumeTiming();
    }
}

// A switch as the player makes it: from the logo to the screen with the loading picture, its
// pictures not cached. "worst_ms" is the longest frame of the switch, "build_ms" the frame
// that builds the screen (the pictures read while the loading picture showed, if they were).
void switchTo(benchmark::State& state, const TovoScreen* screen, engine::Size window, bool paced) {
    bench::sessionAt(window);
    double worst = 0, build = 0;
    for (auto _ : state) {
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        tickFrame();
        engine::Director::getInstance()->purgeCachedData();
        const engine::Node* before = TovoMainLayer::getInstance()->getUINode();
        TovoScreenManager::getInstance()->changeScene(screen->scene, true);
        double total = 0;
        for (int f = 0; f < 75; ++f) {  // the switch takes 1.2 s
            const auto began = std::chrono::steady_clock::now();
            tickFrame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            total += ms;
            worst = std::max(worst, ms);
            // Paced as the window's loop is, so the readers get the time a real frame leaves.
            if (paced) std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
            const engine::Node* now = TovoMainLayer::getInstance()->getUINode();
            if (build == 0 && now && now != before) build = ms;
            if (ms == worst) state.counters["worst_frame"] = f;
        }
        state.SetIterationTime(total / 1000);
    }
    state.counters["worst_ms"] = worst;
    state.counters["build_ms"] = build;
}

// `quick`: the ctest run (--benchmark_min_time=0.001), which only shows that every benchmark
// runs: a few frames of each state, and the switches unpaced.
void registerAll(bool quick) {
    for (const engine::Size& window : kWindows) {
        for (const ScreenState& s : states())
            benchmark::RegisterBenchmark(("Frame/" + std::string(s.name) + "/" + sizeName(window)).c_str(), frameOf, &s,
                                         window)
                ->Iterations(quick ? std::min(s.frames, 3) : s.frames)
                ->Unit(benchmark::kMillisecond);
        for (const TovoScreen& screen : tovoScreens()) {
            if (!screen.makeView || screen.scene == SCENE_LOGO) continue;
            benchmark::RegisterBenchmark(("Switch/" + std::string(screen.name) + "/" + sizeName(window)).c_str(), switchTo,
                                         &screen, window, !quick)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            for (bool cold : {false, true})
                benchmark::RegisterBenchmark(
                    (std::string(cold ? "BuildCold/" : "Build/") + screen.name + "/" + sizeName(window)).c_str(), buildOf,
                    &screen, window, cold)
                    ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_min_time=", 0) == 0) quick = std::atof(argv[i] + 21) < 0.01;
    registerAll(quick);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::endSession();
    return 0;
}
