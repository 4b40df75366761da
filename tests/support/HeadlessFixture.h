#pragma once
// A test on the offscreen software renderer: a small window, a scene running, and a
// scratch folder on the search paths where tests paint their own pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/sdl/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineState.h"
#include "tests/support/ManualClock.h"

class HeadlessFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override {
        engine::sdl::PlatformConfig config;
        config.windowSize = {kWidth, kHeight};
        config.headless = true;
        std::string error;
        ASSERT_TRUE(platform.init(config, &error)) << error;
        scratch = std::filesystem::temp_directory_path() / ("cone-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch);
        engine::FileUtils::getInstance()->addSearchPath(scratch.string());
        scene = engine::Scene::create();
        director()->runWithScene(scene.get());
    }

    void TearDown() override {
        // Singletons outlive a test when several run in one process.
        resetEngineState();
        scene.reset();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Image solid(int w, int h, engine::Color4B c) {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(image, x, y, c);
        return image;
    }
    // Every pixel its own, so a sampling shifted by one pixel shows.
    static engine::Image pattern(int w, int h, std::uint8_t alpha) {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(image, x, y,
                    {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13 ^ x),
                     static_cast<std::uint8_t>(x * y), alpha});
        return image;
    }
    // The same size and every byte the same.
    static bool same(const engine::Image& a, const engine::Image& b) {
        return a.getDataSize() == b.getDataSize() && std::memcmp(a.getData(), b.getData(), a.getDataSize()) == 0;
    }
    // Row y from the top.
    static void put(engine::Image& image, int x, int y, engine::Color4B c) {
        std::uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Writes a picture into the scratch folder and returns its name.
    std::string writePicture(const std::string& name, const engine::Image& image) {
        EXPECT_TRUE(image.writeFile((scratch / name).string())) << name;
        return name;
    }

    // Ticks one frame and reads it back.
    engine::Image frame() {
        testclock::tickFrames(1);
        engine::Image out;
        EXPECT_TRUE(platform.readFrame(out));
        return out;
    }
    // The pixel at window point (x, y), y up, as the frame shows it.
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        const int col = static_cast<int>(x);
        const int row = image.getHeight() - 1 - static_cast<int>(y);
        if (col < 0 || row < 0 || col >= image.getWidth() || row >= image.getHeight()) return {1, 2, 3, 4};
        const std::uint8_t* p = image.getData() + (static_cast<std::size_t>(row) * image.getWidth() + col) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static bool nearWithin(engine::Color4B a, engine::Color4B b, int tolerance) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
    }
    static bool near(engine::Color4B a, engine::Color4B b) { return nearWithin(a, b, 3); }

    static void tickSeconds(double seconds) { testclock::tickSeconds(seconds); }

protected:
    engine::Renderer& renderer() { return *platform.renderer(); }

    engine::sdl::Platform platform;
    std::filesystem::path scratch;
    engine::RefPtr<engine::Scene> scene;
};

inline std::ostream& operator<<(std::ostream& os, engine::Color4B c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace engine {
inline void PrintTo(Color4B c, std::ostream* os) { ::operator<<(*os, c); }
}  // namespace engine
