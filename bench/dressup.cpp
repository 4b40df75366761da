// The dress-up step's costs, headless on the software renderer: building the screen (three
// layouts and the six layers of the ice cream), rebuilding the six layers alone, and the
// capture of the ice cream when the screen is left, at 1024 x 680 and 2160 x 1080.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/DressUpView.h"

namespace {

// One session at a time, started again when a benchmark asks for another window.
void sessionAt(int width, int height) {
    static std::unique_ptr<GameSession> session;
    static int currentWidth = 0, currentHeight = 0;
    if (session && currentWidth == width && currentHeight == height) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (session) {
        TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        TovoData::getInstance()->setSaveFace(nullptr);
    }
    session.reset();
    session = std::make_unique<GameSession>();
    SessionConfig config;
    const char* assets = std::getenv("CONE_ASSETS");
    config.assetRoot = assets ? assets : "build/assets";
    config.headless = true;
    config.launch = false;
    config.windowSize = {static_cast<float>(width), static_cast<float>(height)};
    std::string error;
    if (!session->start(config, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    currentWidth = width;
    currentHeight = height;
}

// A fully decorated ice cream on screen.
DressUpView* decorated() {
    TovoData* data = TovoData::getInstance();
    TovoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    auto* view = dynamic_cast<DressUpView*>(TovoMainLayer::getInstance()->getUINode());
    if (!view) std::exit(1);
    data->setDressQiaoKeLiNum(1);
    data->setDressShuiGuoNum(1);
    data->setDressTangGuoNum(1);
    view->addQiaoKeLi(false);
    view->addShuiGuo(false);
    view->addTangGuo(false);
    return view;
}

void BM_DressUpBuild(benchmark::State& state) {
    sessionAt(1024, 680);
    for (auto _ : state) {
        auto view = TovoBaseView::create<DressUpView>();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        TovoBgLayer::getInstance()->removeAllChildren();  // each build adds its background
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DressUpBuild)->Unit(benchmark::kMillisecond);

void BM_ComposeSixLayers(benchmark::State& state) {
    sessionAt(1024, 680);
    DressUpView* view = decorated();
    for (auto _ : state) {
        view->addDanTong();
        view->addDanTongZhi();
        view->addNaiYou();
        view->addQiaoKeLi(false);
        view->addShuiGuo(false);
        view->addTangGuo(false);
    }
}
BENCHMARK(BM_ComposeSixLayers)->Unit(benchmark::kMicrosecond);

void BM_Capture(benchmark::State& state) {
    sessionAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DressUpView* view = decorated();
    for (auto _ : state) view->onSaveFace();
    TovoData::getInstance()->setSaveFace(nullptr);
}
BENCHMARK(BM_Capture)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

// What the show scene will pay to copy the picture out of the render texture.
void BM_CaptureReadBack(benchmark::State& state) {
    sessionAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DressUpView* view = decorated();
    view->onSaveFace();
    for (auto _ : state) {
        engine::Image image = TovoData::getInstance()->getSaveFace()->newImage();
        benchmark::DoNotOptimize(image.getData());
    }
    TovoData::getInstance()->setSaveFace(nullptr);
}
BENCHMARK(BM_CaptureReadBack)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
