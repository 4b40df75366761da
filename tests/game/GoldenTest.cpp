// Reference screenshots: each screen is played to a moment on the software renderer and
// compared with its picture in tests/golden/ within a small per-pixel tolerance.
// `make golden` (CONE_GOLDEN_UPDATE=1) rewrites the references from the current build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChannelTolerance = 16;
constexpr double kAllowedOutliers = 0.0005;  // share of pixels beyond the tolerance

struct GoldenCase {
    std::string name;
    int width, height;
    int scene;
    std::string play;  // scenario commands that lead to the moment
    bool fromLaunch;   // false: played from the screen's arrival
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

std::string referencePath(const GoldenCase& c) {
    return std::string(std::getenv("CONE_SOURCE_DIR")) + "/tests/golden/" + c.name + "-" + std::to_string(c.width) +
           "x" + std::to_string(c.height) + ".png";
}

// Share of pixels whose colour differs by more than the tolerance on some channel.
double outlierShare(const engine::Image& a, const engine::Image& b) {
    const std::uint8_t* pa = a.getData();
    const std::uint8_t* pb = b.getData();
    std::size_t outliers = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.getWidth()) * a.getHeight();
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(pa[i * 4 + ch] - pb[i * 4 + ch]));
        outliers += worst > kChannelTolerance ? 1 : 0;
    }
    return static_cast<double>(outliers) / static_cast<double>(pixels);
}

class GoldenTest : public CleanGameTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, ScreenMatchesItsReference) {
    const GoldenCase& c = GetParam();
    SessionConfig config;
    config.assetRoot = std::getenv("CONE_ASSETS");
    config.windowSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    config.headless = true;
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(config, &error)) << error;

    ScenarioHooks hooks;
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    if (!c.fromLaunch) {
        // Past the title, then straight to the screen; its loading picture has left 1.2 s later.
        ASSERT_EQ(runner.runText("wait 1.7\n"), 0);
        TovoScreenManager::getInstance()->changeScene(c.scene, true);
        ASSERT_EQ(runner.runText("wait 1.3\n"), 0);
    }
    if (!c.play.empty()) {
        ASSERT_EQ(runner.runText(c.play), 0) << "could not play to the moment";
    }
    engine::Director::getInstance()->drawScene();
    engine::Image actual;
    ASSERT_TRUE(session.platform().readFrame(actual));

    const std::string reference = referencePath(c);
    if (std::getenv("CONE_GOLDEN_UPDATE")) {
        ASSERT_TRUE(actual.writeFile(reference)) << reference;
        return;
    }
    std::string decodeError;
    auto expected = engine::Image::decodeFile(reference, &decodeError);
    ASSERT_TRUE(expected) << decodeError << " — run 'make golden' to make the reference";
    const bool sameSize = expected->getWidth() == actual.getWidth() && expected->getHeight() == actual.getHeight();
    const double share = sameSize ? outlierShare(actual, *expected) : 1.0;
    if (!sameSize || share > kAllowedOutliers) {
        const fs::path out = fs::current_path() / "golden-failures";
        fs::create_directories(out);
        const std::string stem = fs::path(reference).stem().string();
        actual.writeFile((out / (stem + "-actual.png")).string());
        expected->writeFile((out / (stem + "-expected.png")).string());
        FAIL() << c.name << ": " << share * 100 << "% of the pixels differ; see " << out.string();
    }
}

// Every shot at the common shapes; at the 4:3 tablet and the 20:9 phone only each screen's
// first moment (never a dialog), which is enough to catch gaps and cuts and keeps the
// references small.
struct GoldenShape {
    int width, height;
    bool everyShot;
};

std::vector<GoldenCase> cases() {
    const GoldenShape shapes[] = {
        {1024, 680, true}, {1334, 750, true}, {2048, 1536, false}, {2160, 1080, true}, {2400, 1080, false}};
    std::vector<GoldenCase> all;
    for (const GoldenShape& shape : shapes)
        for (const TovoScreen& screen : tovoScreens())
            for (std::size_t i = 0; i < screen.shots.size() && (shape.everyShot || i == 0); ++i) {
                const TovoScreenShot& shot = screen.shots[i];
                all.push_back({shot.name, shape.width, shape.height, screen.scene, shot.play, shot.fromLaunch});
            }
    return all;
}

std::string caseName(const ::testing::TestParamInfo<GoldenCase>& info) {
    std::string name = std::string(info.param.name) + "_" + std::to_string(info.param.width) + "x" +
                       std::to_string(info.param.height);
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
