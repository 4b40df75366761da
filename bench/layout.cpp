// Building a screen from a layout document: parsing and building a 60-node tree, and the
// first frame drawn from it, with the pictures already cached or decoded afresh (as after
// the purge of a screen switch).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/sdl/Platform.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace {

namespace fs = std::filesystem;

// Setup writes exactly this many files, p0.png to p5.png, and the document takes its numbers
// modulo this value, so every picture it names exists.
constexpr int kPictures = 6;

// 1 root, 5 groups of 11 sprites each, 1 background and 3 labels: 60 nodes.
std::string sixtyNodeDocument() {
    std::string doc = R"({"version": 1, "root": {"name": "root", "size": [1024, 680], "children": [)";
    // The 128-pixel picture scaled by 8 and 5.3 covers 1024 × 678.4 units, nearly the whole root.
    doc += R"({"name": "bg", "type": "sprite", "picture": "bench/p0.png", "anchor": [0, 0], "scale": [8, 5.3], "z": -1})";
    for (int g = 0; g < 5; ++g) {
        doc += R"(, {"name": "group)" + std::to_string(g) + R"(", "position": [)" + std::to_string(60 + g * 190) +
               R"(, 200], "children": [)";
        for (int s = 0; s < 11; ++s) {
            // JSON allows no trailing comma, so each sprite but the first writes the comma before
            // itself. Groups and labels follow the background, so theirs is unconditional.
            if (s) doc += ", ";
            // Group 2, sprite 7 gets picture p3 ((2 + 7) % 6), position (40, 210) and rotation 49.
            // Neighbouring sprites therefore use different pictures.
            doc += R"({"name": "s)" + std::to_string(s) + R"(", "type": "sprite", "picture": "bench/p)" +
                   std::to_string((g + s) % kPictures) + R"(.png", "position": [)" + std::to_string((s % 3) * 40) +
                   ", " + std::to_string(s * 30) + R"(], "rotation": )" + std::to_string(s * 7) +
                   R"(, "opacity": 230, "tag": )" + std::to_string(s) + "}";
        }
        doc += "]}";
    }
    for (int l = 0; l < 3; ++l)
        doc += R"(, {"name": "label)" + std::to_string(l) + R"(", "type": "label", "text": "Cone )" +
               std::to_string(l) + R"(", "font": ")" + engine::Label::kFallbackFont + R"(", "fontSize": 30, "position": [)" + std::to_string(200 + l * 300) + ", 640]}";
    doc += "]}}";
    return doc;
}

class Setup {
public:
    // The pictures must be on disk and the default path set before anything parses the document,
    // since it names them by relative path.
    Setup() {
        engine::sdl::PlatformConfig config;
        config.headless = true;
        std::string error;
        if (!platform.init(config, &error)) std::fprintf(stderr, "bench_layout: %s\n", error.c_str());
        // The process id keeps two runs at the same time apart; otherwise the first to finish
        // would delete the other's pictures.
        folder = fs::temp_directory_path() / ("cone-bench-layout-" + std::to_string(::getpid()));
        fs::create_directories(folder / "bench");
        for (int i = 0; i < kPictures; ++i) {
            engine::Image image(128, 128);
            std::uint8_t* p = image.getData();
            for (std::size_t k = 0; k < image.getDataSize(); k += 4) {
                // The first byte tells the pictures apart (0, 40, up to 200). As k moves in steps
                // of 4, k % 7 is zero at every seventh pixel, which becomes fully transparent.
                p[k] = static_cast<std::uint8_t>(40 * i), p[k + 1] = 160, p[k + 2] = static_cast<std::uint8_t>(k % 251);
                p[k + 3] = static_cast<std::uint8_t>(k % 7 ? 255 : 0);
            }
            image.writeFile((folder / "bench" / ("p" + std::to_string(i) + ".png")).string());
        }
        engine::FileUtils::getInstance()->setDefaultPath(folder.string());
        text = sixtyNodeDocument();
    }
    ~Setup() {
        // With an error code remove_all reports failure instead of throwing, which in a destructor
        // would end the program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    engine::sdl::Platform platform;
    fs::path folder;
    std::string text;
};

// Built on the first call and kept until exit. Callers fetch it before their timed loop, so
// writing the pictures is never measured.
Setup& setup() {
    static Setup s;
    return s;
}

void loadAndDraw(benchmark::State& state, bool coldPictures) {
    Setup& s = setup();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        // The old scene leaves first, so its sprites no longer use the pictures when the cache is
        // emptied. Both steps are untimed.
        if (coldPictures) {
            state.PauseTiming();
            director->runWithScene(nullptr);
            engine::TextureCache::getInstance()->removeAllTextures();
            state.ResumeTiming();
        }
        auto doc = engine::LayoutReader::parse(s.text, "bench.csb");
        auto scene = engine::Scene::create();
        scene->addChild(doc->root);
        // With cached pictures this also replaces the previous round's scene while the clock runs.
        director->runWithScene(scene);
        director->drawScene();
    }
    director->runWithScene(nullptr);
}

void BM_LayoutParseAndBuild(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        auto doc = engine::LayoutReader::parse(s.text, "bench.csb");
        // The tree is freed at the end of each round, so the time covers tearing it down as well
        // as building it.
        benchmark::DoNotOptimize(doc->root.get());
    }
}
BENCHMARK(BM_LayoutParseAndBuild)->Unit(benchmark::kMicrosecond);

// The cache is never emptied here, so a picture is decoded at most in the round that first needs
// it.
void BM_LayoutLoadAndFirstDraw_CachedPictures(benchmark::State& state) { loadAndDraw(state, false); }
BENCHMARK(BM_LayoutLoadAndFirstDraw_CachedPictures)->Unit(benchmark::kMicrosecond);

void BM_LayoutLoadAndFirstDraw_FreshPictures(benchmark::State& state) { loadAndDraw(state, true); }
BENCHMARK(BM_LayoutLoadAndFirstDraw_FreshPictures)->Unit(benchmark::kMicrosecond);

// For comparison: a frame of the same tree once everything is made.
void BM_LayoutLaterFrame(benchmark::State& state) {
    Setup& s = setup();
    engine::Director* director = engine::Director::getInstance();
    auto doc = engine::LayoutReader::parse(s.text, "bench.csb");
    auto scene = engine::Scene::create();
    scene->addChild(doc->root);
    director->runWithScene(scene);
    // This untimed frame pays for whatever is made on first drawing, so the loop sees repeats
    // only.
    director->drawScene();
    for (auto _ : state) director->drawScene();
    director->runWithScene(nullptr);
}
BENCHMARK(BM_LayoutLaterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
