#pragma once
// What the screen benchmarks share: one headless session at a time (the software renderer
// unless CONE_BENCH_RENDERER says otherwise), started again when a benchmark asks for another
// window; scenario commands that play up to a moment; and one frame as the window loop runs it.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoScreenManager.h"

namespace bench {

// The window the benchmarks without a size of their own use: CONE_BENCH_WINDOW (WxH), or 1024x680.
inline engine::Size defaultWindow() {
    int w = 1024, h = 680;
    if (const char* text = std::getenv("CONE_BENCH_WINDOW")) std::sscanf(text, "%dx%d", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

inline std::unique_ptr<GameSession>& currentSession() {
    static std::unique_ptr<GameSession> s;
    return s;
}

// Leaves no screen behind and closes the session (before the program's exit handlers run).
inline void endSession() {
    auto& s = currentSession();
    if (!s) return;
    TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    TovoData::getInstance()->setSaveFace(nullptr);
    s.reset();
}

// `launch`: the logo first, as a player starts the game; otherwise no screen until the
// benchmark goes to its own.
inline GameSession& sessionAt(engine::Size window, bool launch = false) {
    static engine::Size current;
    static bool launched = false;
    auto& s = currentSession();
    if (s && current.width == window.width && current.height == window.height && launched == launch) return *s;
    endSession();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    s = std::make_unique<GameSession>();
    SessionConfig config;
    const char* assets = std::getenv("CONE_ASSETS");
    config.assetRoot = assets ? assets : "build/assets";
    config.headless = true;
    config.launch = launch;
    config.windowSize = window;
    if (const char* renderer = std::getenv("CONE_BENCH_RENDERER")) config.headlessRenderer = renderer;
    std::string error;
    if (!s->start(config, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    current = window;
    launched = launch;
    return *s;
}

// A launched game at the default window.
inline GameSession& session() { return sessionAt(defaultWindow(), true); }

// One runner for the whole program, so a finger put down by one call can be lifted by the next.
inline void play(const std::string& commands) {
    static ScenarioRunner* runner = [] {
        ScenarioHooks hooks;
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        auto* r = new ScenarioRunner(hooks);
        r->setEcho(false);
        return r;
    }();
    if (runner->runText(commands) != 0) {
        std::fprintf(stderr, "bench: could not play to the moment:\n%s", commands.c_str());
        std::exit(1);
    }
}

// One frame as the window loop runs it: update, draw, present.
inline void tickFrame() {
    engine::Director::getInstance()->tick(1.0 / 60);
    currentSession()->platform().present();
}

}  // namespace bench
