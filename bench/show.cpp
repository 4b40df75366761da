// The show scene's pixel work, headless on the software renderer: one bite (the disc and
// the upload of the whole picture as a new texture) beside a bare upload of the same
// picture, at 1024 x 680 and 2160 x 1080; and the frame time while the girl eats.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/ShowView.h"
#include "game/kitchen/TovoEatManager.h"

namespace {

std::unique_ptr<GameSession> current;
engine::Size currentSize;

// A running game at the window size, on the show scene with the timer shown.
GameSession& showAt(int width, int height) {
    const engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    if (current && currentSize.width == size.width && currentSize.height == size.height) return *current;
    TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    current.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    current = std::make_unique<GameSession>();
    SessionConfig config;
    const char* assets = std::getenv("CONE_ASSETS");
    config.assetRoot = assets ? assets : "build/assets";
    config.headless = true;
    config.launch = false;
    config.windowSize = size;
    std::string error;
    if (!current->start(config, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    currentSize = size;
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    return *current;
}

ShowView* showView() { return dynamic_cast<ShowView*>(TovoMainLayer::getInstance()->getUINode()); }

void play(const char* commands) {
    ScenarioHooks hooks;
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    if (runner.runText(commands) != 0) std::exit(1);
}

void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    current->platform().present();
}

// Bite centres spread over the ice cream, so most bites find opaque pixels.
engine::Vec2 biteAt(long i) {
    ShowView* view = showView();
    engine::Node* cream = view->getUINode()->getChildByName("cream");
    const engine::Rect box = cream->getParent()->getNodeToWorldTransform().applyToRect(cream->getBoundingBox());
    const float fx = 0.2f + 0.6f * static_cast<float>(i % 7) / 6;
    const float fy = 0.15f + 0.7f * static_cast<float>((i / 7) % 9) / 8;
    return {box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height};
}

void BM_ShowBite(benchmark::State& state) {
    showAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ShowView* view = showView();
    view->onAgain();
    const int radius = ShowView::biteRadiusFor(view->getUINode()->getScale());
    long i = 0;
    for (auto _ : state) {
        TovoEatManager::getInstance()->onClickAt(biteAt(i++), radius);
        if (i % 63 == 0) {
            state.PauseTiming();
            view->onAgain();  // a whole ice cream again, as a new try
            state.ResumeTiming();
        }
    }
    state.counters["radius"] = radius;
    const engine::Image& picture = TovoEatManager::getInstance()->getPicture();
    state.counters["picture_px"] = static_cast<double>(picture.getWidth()) * picture.getHeight();
}
BENCHMARK(BM_ShowBite)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

void BM_ShowBareUpload(benchmark::State& state) {
    showAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    showView()->onAgain();
    const engine::Image picture = TovoEatManager::getInstance()->getPicture();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    for (auto _ : state) {
        engine::RefPtr<engine::Texture> texture = renderer->createTexture(picture);
        benchmark::DoNotOptimize(texture.get());
    }
}
BENCHMARK(BM_ShowBareUpload)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

// The girl chewing and the countdown running; a new try whenever the time is up.
void BM_ShowFrameWhileEating(benchmark::State& state) {
    showAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        if (!showView()->isStarted() || showView()->isEnded()) {
            state.PauseTiming();
            showView()->onAgain();
            play("tap zui\ntap flag/kou1\nwait 0.1\n");
            state.ResumeTiming();
        }
        tickFrame();
    }
}
BENCHMARK(BM_ShowFrameWhileEating)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

// A child biting fast, three bites a second: the frames with the bites, their crumbs and
// the new textures, averaged over the frames between.
void BM_ShowFrameWhileBiting(benchmark::State& state) {
    showAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    long frame = 0;
    long bites = 0;
    for (auto _ : state) {
        if (!showView()->isStarted() || showView()->isEnded()) {
            state.PauseTiming();
            showView()->onAgain();
            play("tap zui\n");
            state.ResumeTiming();
        }
        if (frame++ % 20 == 0) {
            const engine::Vec2 at = biteAt(bites++);
            engine::InputEvent e;
            e.type = engine::InputEvent::Type::TouchBegan;
            e.location = at;
            engine::Director::getInstance()->queueInput(e);
            e.type = engine::InputEvent::Type::TouchEnded;
            engine::Director::getInstance()->queueInput(e);
        }
        tickFrame();
    }
    state.counters["effect_children"] = static_cast<double>(TovoEffectLayer::getInstance()->getChildrenCount());
}
BENCHMARK(BM_ShowFrameWhileBiting)->Args({1024, 680})->Args({2160, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    current.reset();
    return 0;
}
