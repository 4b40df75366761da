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
#include "tests/support/GoldenCompare.h"
#include "tests/reference/ShotScripts.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {


struct GoldenCase {
    std::string name;
    int width, height;
    int scene;
    bool fromLaunch;   // false: played from the screen's arrival
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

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
    const std::string play = golden::shotScript(c.name);
    if (!play.empty()) {
        ASSERT_EQ(runner.runText(play), 0) << "could not play to the moment";
    }
    engine::Director::getInstance()->drawScene();
    engine::Image actual;
    ASSERT_TRUE(session.platform().readFrame(actual));

    golden::expectMatchesReference(actual, c.name, c.width, c.height);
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
    for (const GoldenShape& shape : shapes) {
        if (!golden::drawsReferencesAt(shape.width, shape.height)) continue;
        for (const TovoScreen& screen : tovoScreens())
            for (std::size_t i = 0; i < screen.shots.size() && (shape.everyShot || i == 0); ++i) {
                const TovoScreenShot& shot = screen.shots[i];
                all.push_back({shot.name, shape.width, shape.height, screen.scene, shot.fromLaunch});
            }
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
