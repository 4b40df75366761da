// The per-copy profile of every screen state: each copy and triangle batch of a frame timed
// on its own (the drawing flushed around it), the costliest printed with the picture's
// name, its pixels and the size it is drawn at.
//   bench/bench_copies [MIN_MS]   (default 0.3; CONE_BENCH_WINDOW=WxH, default 1024x680)
// A ctest run (--benchmark_min_time=...) profiles the first state only, to see it runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "bench/support/BenchSession.h"
#include "bench/support/CopyProfile.h"
#include "bench/support/ScreenStates.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr int kFrames = 8;

void profile(const bench::ScreenState& s, double minMs) {
    GameSession& game = bench::sessionAt(bench::defaultWindow());
    bench::reach(s);
    auto* real = static_cast<engine::sdl::SdlRenderer*>(game.platform().renderer());
    bench::CopyProfile copies(real);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&copies);
    std::map<std::string, std::pair<double, int>> byCopy;  // summed over the frames
    double whole = 0;
    for (int f = 0; f < kFrames; ++f) {
        director->tick(1.0 / 60);
        for (const bench::CopyTime& c : copies.copies) {
            std::string name = engine::TextureCache::getInstance()->nameOf(c.texture);
            if (name.empty()) name = c.texture ? "(texture)" : "(colour)";
            auto& slot = byCopy[name + "  " + c.what];
            slot.first += c.ms;
            slot.second += 1;
            whole += c.ms;
        }
    }
    director->setRenderer(real);
    bench::leave(s);
    std::printf("%s: %.2f ms a frame in %zu kinds of copy\n", s.name, whole / kFrames, byCopy.size());
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [what, t] : byCopy) sorted.emplace_back(t.first / kFrames, what + "  x" + std::to_string(t.second / kFrames));
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [ms, what] : sorted)
        if (ms >= minMs) std::printf("  %6.2f ms  %s\n", ms, what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    double minMs = 0.3;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0)
            quick = true;
        else
            minMs = std::atof(argv[i]);
    }
    for (const bench::ScreenState& s : bench::states()) {
        profile(s, minMs);
        if (quick) break;
    }
    bench::endSession();
    return 0;
}
