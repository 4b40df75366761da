// Frame and build times of every screen, headless on the software renderer unless
// CONE_BENCH_RENDERER says otherwise, at 1024 x 680 and 2160 x 1080.
//
// Frame/STATE/WxH: one frame (update, draw, present) at a moment of play, reached by the
// scenario commands of the state's row below. Build/SCREEN/WxH and BuildCold/SCREEN/WxH: the
// view of each screen of the screen table made with its pictures cached, and after the purge
// the switcher does on every switch, so every picture is read again.
// The goals: a frame within 4 ms at 1024 x 680 and 8 ms at 2160 x 1080.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchSession.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenTable.h"
#include "game/kitchen/MakeIceCreamView.h"

namespace {

using bench::play;
using bench::tickFrame;

const std::string kFillTheOven = "tap kaoxiangkaibtn\nwait 0.5\ndrag root/shaozi to wan/mianhu\nwait 0.9\n"
                                 "drag root/shaozi to kaoxiangkai/shaozi\nwait 1.2\ntap kaoxiangguanbtn\n";
const std::string kOpenTheMachine = "wait 0.6\ntap root/kaikou\nwait 0.3\n";
const std::string kPourAll = "drag tool/*/yan to root/yan\nwait 0.4\ndrag tool/*/shui to root/shui\nwait 0.4\n"
                             "drag tool/*/niunai to root/niunai\nwait 2.1\n";

// The vapour rises once the machine runs with a cone under it.
void startTheMachine() {
    if (auto* view = dynamic_cast<MakeIceCreamView*>(TovoMainLayer::getInstance()->getUINode())) view->addZhengShi();
    play("drag root/dantongbtn to root/dantong\ntap root/naiyou\ntap yes\ntap root/kaiguan\nwait 0.35\n");
}

struct ScreenState {
    const char* name;
    CURRENTSCENE scene;
    std::string play;            // from the screen's arrival to the moment
    int frames;                  // frames measured: no longer than the moment lasts
    void (*then)() = nullptr;    // work the commands cannot do, after them
    std::string leave = "";      // commands that close what the moment opened
};

const std::vector<ScreenState>& states() {
    static const std::vector<ScreenState> list = {
        {"title", SCENE_HOME, "wait 3\n", 120},  // the stars at their steady number
        {"selection", SCENE_SELECT, "wait 1\n", 120},
        {"batter_arrival", SCENE_BATTER, "", 24},  // the flour's sparkle still flying
        {"batter_idle", SCENE_BATTER, "wait 1\n", 120},
        {"batter_pouring", SCENE_BATTER, "wait 0.5\ndrag tool/*/mianfen to root/mianfen\nwait 0.4\ntap root/mianfen\n",
         108},
        {"cone_baking", SCENE_CONE, kFillTheOven + "wait 2\n", 300},  // steam on the three vents
        {"cone_chooser", SCENE_CONE, kFillTheOven + "wait 4.5\ntap kaoxiangkaibtn\nwait 0.5\n", 120},
        {"icecream_salting", SCENE_ICECREAM,
         kOpenTheMachine + "down tool/*/yan\nmove root/yan 0.3\nup\nwait 0.1\n", 100},
        {"icecream_vapour", SCENE_ICECREAM, kOpenTheMachine, 90, &startTheMachine},
        {"icecream_fruit", SCENE_ICECREAM,
         kOpenTheMachine + kPourAll + "tap tool/*/shuiguopan\ndrag tool/*/caomei to root/anban\nwait 0.6\n", 120},
        {"dressup", SCENE_DRESSUP, "tap tool/*/dressshuiguo\nwait 0.5\n", 120},
        {"show_eating", SCENE_SHOW, "tap zui\nwait 0.3\ntap flag/kou1\nwait 0.1\n", 120},
        {"screenshot_dialog", SCENE_SELECT, "wait 1\ntap @mainbtn_set_on.png\nwait 0.5\ntap @mainbtn_save.png\nwait 0.5\n",
         120, nullptr, "tap root/close\nwait 0.5\n"},
        {"exit_dialog", SCENE_HOME, "wait 1\nkey back\nwait 0.6\n", 120, nullptr, "key back\nwait 0.6\n"},
    };
    return list;
}

const std::vector<engine::Size> kWindows = {{1024, 680}, {2160, 1080}};

std::string sizeName(engine::Size w) {
    return std::to_string(static_cast<int>(w.width)) + "x" + std::to_string(static_cast<int>(w.height));
}

void frameOf(benchmark::State& state, const ScreenState* s, engine::Size window) {
    bench::sessionAt(window);
    TovoScreenManager::getInstance()->changeScene(s->scene, false);
    if (!s->play.empty()) play(s->play);
    if (s->then) s->then();
    for (auto _ : state) tickFrame();
    if (!s->leave.empty()) play(s->leave);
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
        view->cleanup();
        view.reset();
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);  // empties the layers again
        state.ResumeTiming();
    }
}

void registerAll() {
    for (const engine::Size& window : kWindows) {
        for (const ScreenState& s : states())
            benchmark::RegisterBenchmark(("Frame/" + std::string(s.name) + "/" + sizeName(window)).c_str(), frameOf, &s,
                                         window)
                ->Iterations(s.frames)
                ->Unit(benchmark::kMillisecond);
        for (const TovoScreen& screen : tovoScreens()) {
            if (!screen.makeView || screen.scene == SCENE_LOGO) continue;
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
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::endSession();
    return 0;
}
