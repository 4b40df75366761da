// Soak: the whole game played 200 times in one process, from the title through every
// kitchen step to the show (a won try and a lost try, again), then home, and round again.
// After every 20 play-throughs it prints peak RSS, live nodes, textures, listeners and
// nodes running actions; after the first few rounds they must stay flat.
//   bench/bench_soak [PLAYS] [SCENARIO]   (CONE_ASSETS picks the assets, CONE_BENCH_WINDOW=WxH
//   the window, as for the benches)
// Exits 1 when a play-through fails or a count keeps growing.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "bench/support/BenchSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoScene.h"
#include "game/frame/TovoScreenManager.h"

namespace {

struct Figures {
    long peakRssKb = 0, rssKb = 0;
    std::size_t nodes = 0, textures = 0, listeners = 0, actionTargets = 0;
    std::size_t textureKb = 0;
};

std::size_t countNodes(engine::Node* node) {
    std::size_t n = 1;
    for (const auto& child : node->getChildren()) n += countNodes(child);
    return n;
}

Figures measure() {
    engine::Director* director = engine::Director::getInstance();
    Figures f;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakRssKb = usage.ru_maxrss;
    // The resident size now, beside the peak: the peak only ever rises.
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) == 2) f.rssKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(statm);
    }
    if (engine::Node* scene = director->getRunningScene()) f.nodes = countNodes(scene);
    f.textures = engine::TextureCache::getInstance()->getTextureCount();
    f.textureKb = engine::TextureCache::getInstance()->getPixelBytes() / 1024;
    f.listeners = director->getEventDispatcher().listenerCount();
    f.actionTargets = director->getActionManager().targetCount();
    return f;
}

// The whole game's scenario without its sound counts, which add up over the rounds.
std::string wholeGame(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "soak: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::string line, text;
    while (std::getline(in, line))
        if (line.rfind("expect sound", 0) != 0) text += line + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int plays = argc > 1 ? std::atoi(argv[1]) : 200;
    const char* source = std::getenv("CONE_SOURCE_DIR");
    const std::string scenario = argc > 2 ? argv[2]
                                          : std::string(source ? source : ".") +
                                                "/tests/scenarios/show_whole_game.scn";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GameSession session;
    SessionConfig config;
    const char* assets = std::getenv("CONE_ASSETS");
    config.assetRoot = assets ? assets : "build/assets";
    config.headless = true;
    config.seed = 1;
    config.windowSize = bench::defaultWindow();
    std::string error;
    if (!session.start(config, &error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 1;
    }
    const std::string game = wholeGame(scenario);
    ScenarioHooks hooks;
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    // Drawing is most of a headless frame; one frame in eight still draws every screen.
    engine::Director::getInstance()->setDrawEvery(8);

    std::vector<Figures> rounds;
    std::printf("%6s %10s %7s %7s %9s %10s %10s %14s\n", "plays", "peakRSS_kB", "RSS_kB", "nodes", "textures",
                "texture_kB", "listeners", "actionTargets");
    for (int play = 1; play <= plays; ++play) {
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        if (runner.runText(game) != 0) {
            std::fprintf(stderr, "soak: play-through %d failed\n", play);
            return 1;
        }
        // Home, as the home button does, and settle there before the next round.
        TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        ScenarioRunner settle(hooks);
        settle.setEcho(false);
        settle.runText("wait 1.0\n");
        if (play % 20 == 0 || play == 1) {
            const Figures f = measure();
            rounds.push_back(f);
            std::printf("%6d %10ld %7ld %7zu %9zu %10zu %10zu %14zu\n", play, f.peakRssKb, f.rssKb, f.nodes, f.textures,
                        f.textureKb, f.listeners, f.actionTargets);
            std::fflush(stdout);
        }
    }
    // Flat after the first few: from the 40th play-through on, nothing may grow, and the
    // peak RSS may creep by at most 10% (allocator slack).
    if (rounds.size() >= 3) {
        const Figures& base = rounds[2];
        const Figures& last = rounds.back();
        const bool grew = last.nodes > base.nodes || last.textures > base.textures ||
                          last.listeners > base.listeners || last.actionTargets > base.actionTargets ||
                          last.peakRssKb > base.peakRssKb + base.peakRssKb / 10;
        if (grew) {
            std::fprintf(stderr, "soak: something grows over the play-throughs\n");
            return 1;
        }
    }
    std::printf("soak: %d play-throughs, flat\n", plays);
    return 0;
}
