// The engine core without drawing: one frame of a busy scene (2,000 nodes, 1,000 of
// them animated), a frame in which many actions of one node end, and one touch going round
// 50 listeners, on a small scene and inside a big one (scene-graph listeners are ranked by
// drawing order on every press).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

// A scene of `layers` layers of `perLayer` nodes, so `layers * perLayer` nodes in all.
RefPtr<Scene> makeScene(int layers, int perLayer, std::vector<Node*>* nodes) {
    auto scene = Scene::create();
    for (int l = 0; l < layers; ++l) {
        auto layer = Node::create();
        scene->addChild(layer, l % 3);
        for (int i = 0; i < perLayer - 1; ++i) {
            auto n = Node::create();
            n->setContentSize({32, 32});
            n->setPosition(static_cast<float>(i * 7 % 1024), static_cast<float>(l * 31 % 680));
            layer->addChild(n, i % 5 - 2);
            if (nodes) nodes->push_back(n.get());
        }
        if (nodes) nodes->push_back(layer.get());
    }
    return scene;
}

void BM_TickAnimatedScene(benchmark::State& state) {
    Director* director = Director::getInstance();
    std::vector<Node*> nodes;
    auto scene = makeScene(20, 100, &nodes);  // 2,000 nodes under the scene
    director->runWithScene(scene);
    const auto animated = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < animated && i * 2 < nodes.size(); ++i) {
        const float dx = static_cast<float>(i % 7) + 1;
        nodes[i * 2]->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.4, {dx, 0}), MoveBy::create(0.4, {-dx, 0}), DelayTime::create(0.05)})));
    }
    for (auto _ : state) director->tick(1.0 / 60);
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["actions"] = static_cast<double>(director->getActionManager().targetCount());
    for (Node* n : nodes) n->stopAllActions();
    director->tick(1.0 / 60);
    director->runWithScene(nullptr);
}
BENCHMARK(BM_TickAnimatedScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

// `range(0)` actions on one node ending in the same frame (a closing column of buttons run
// many times over): the frame that retires them all.
void BM_ActionsEndingTogether(benchmark::State& state) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) node->runAction(DelayTime::create(1.0 / 120));
        state.ResumeTiming();
        director->tick(1.0 / 60);
    }
    director->runWithScene(nullptr);
}
BENCHMARK(BM_ActionsEndingTogether)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `range(0)` extra nodes around the 50 listening ones.
void BM_DispatchTouchThrough50Listeners(benchmark::State& state) {
    Director* director = Director::getInstance();
    EventDispatcher& dispatcher = director->getEventDispatcher();
    const int extra = static_cast<int>(state.range(0));
    auto scene = extra > 0 ? makeScene(20, extra / 20, nullptr) : Scene::create();
    director->runWithScene(scene);
    std::vector<RefPtr<TouchListener>> listeners;
    int served = 0;
    for (int i = 0; i < 50; ++i) {
        auto n = Node::create();
        scene->addChild(n, i % 4);
        auto l = TouchListener::create();
        // Nobody claims, so the press goes all the way round.
        l->onTouchBegan = [&served](Touch*, Event*) {
            ++served;
            return false;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(l, n);
        listeners.push_back(l);
    }
    for (auto _ : state) {
        dispatcher.dispatchTouch(scene, TouchPhase::Began, 0, {100, 100});
        dispatcher.dispatchTouch(scene, TouchPhase::Ended, 0, {100, 100});
    }
    benchmark::DoNotOptimize(served);
    state.counters["served/press"] = static_cast<double>(served) / static_cast<double>(state.iterations());
    dispatcher.removeAllEventListeners();
    director->runWithScene(nullptr);
}
BENCHMARK(BM_DispatchTouchThrough50Listeners)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
