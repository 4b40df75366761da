// The dress-up step's picture work, headless on the software renderer: rebuilding the six
// layers of the ice cream alone, and the capture of the ice cream when the screen is left,
// at 1024 x 680 and 2160 x 1080 (building the screen is in bench_screens).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/support/BenchSession.h"
#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/DressUpView.h"

namespace {

void sessionAt(int width, int height) {
    bench::sessionAt({static_cast<float>(width), static_cast<float>(height)});
    TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::endSession();
    return 0;
}
