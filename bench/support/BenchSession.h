#pragma once
// What the screen benchmarks share: one headless session for the whole program (the
// software renderer unless CONE_BENCH_RENDERER says otherwise), scenario commands that play
// up to a moment, and one frame as the window loop runs it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "game/frame/TovoScreenManager.h"

namespace bench {

inline GameSession& session() {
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

inline void play(const char* commands) {
    static ScenarioRunner* runner = [] {
        ScenarioHooks hooks;
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        auto* r = new ScenarioRunner(hooks);
        r->setEcho(false);
        return r;
    }();
    if (runner->runText(commands) != 0) std::exit(1);
}

// One frame as the window loop runs it: update, draw, present.
inline void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    session().platform().present();
}

}  // namespace bench
