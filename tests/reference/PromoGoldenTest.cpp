// Reference screenshots of the promotion panels filled from the local app list service:
// the apps panel with twelve hot apps (one picture missing) scrolled to its end, and the
// exit dialog over the title. Compared like the screens' references (GoldenTest.cpp);
// CONE_GOLDEN_UPDATE=1 rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "tests/support/GoldenCompare.h"
#include "engine/net/HttpClient.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoScreenManager.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListFixture.h"

namespace fs = std::filesystem;

namespace {


struct PromoShot {
    const char* name;
    int width, height;
    const char* play;  // after the title has arrived and the lists and pictures are in
};

void PrintTo(const PromoShot& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

// Two long pulls reach the end of three rows at either window shape.
constexpr const char* kAppsAtTheirEnd =
    "tap moregames\nwait 0.6\ndrag 512 40 to 512 640 0.5\ndrag 512 40 to 512 640 0.5\nwait 0.3\n";
constexpr const char* kExitDialog = "key back\nwait 0.6\n";

const PromoShot kShots[] = {
    {"promo-apps", 1024, 680, kAppsAtTheirEnd}, {"promo-apps", 2160, 1080, kAppsAtTheirEnd},
    {"promo-exit", 1024, 680, kExitDialog},     {"promo-exit", 2160, 1080, kExitDialog},
};

// Replies handed over without running frames, so the picture does not depend on how
// long the network took.
void answerEverything() {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    for (int round = 0; round < 100 && http->hasWork(); ++round) {
        http->waitIdle();
        http->deliverReplies();
    }
}

class PromoGoldenTest : public CleanGameTest, public testing::WithParamInterface<PromoShot> {
protected:
    void SetUp() override {
        AppManager::getInstance()->reset();
        TovoData::getInstance()->setFirstHome(false);
    }
};

TEST_P(PromoGoldenTest, PanelMatchesItsReference) {
    const PromoShot& c = GetParam();
    AppListService service;
    ASSERT_TRUE(service.running());
    SessionConfig config;
    config.assetRoot = std::getenv("CONE_ASSETS");
    config.windowSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    config.headless = true;
    config.appListUrl = service.root("pic-hot-3=404");
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(config, &error)) << error;

    ScenarioRunner runner(ScenarioHooks{});
    runner.setEcho(false);
    ASSERT_EQ(runner.runText("wait 1.7\n"), 0);
    answerEverything();
    ASSERT_EQ(AppManager::getInstance()->getHuoBaoApps().size(), 12u);
    ASSERT_EQ(runner.runText(c.play), 0) << "could not play to the moment";
    engine::Director::getInstance()->drawScene();
    engine::Image actual;
    ASSERT_TRUE(session.platform().readFrame(actual));

    golden::expectMatchesReference(actual, c.name, c.width, c.height);
}

std::vector<PromoShot> shotsDrawn() {
    std::vector<PromoShot> drawn;
    for (const PromoShot& shot : kShots)
        if (golden::drawsReferencesAt(shot.width, shot.height)) drawn.push_back(shot);
    return drawn;
}

INSTANTIATE_TEST_SUITE_P(Panels, PromoGoldenTest, testing::ValuesIn(shotsDrawn()),
                         [](const testing::TestParamInfo<PromoShot>& info) {
                             std::string name = std::string(info.param.name) + "_" + std::to_string(info.param.width) +
                                                "x" + std::to_string(info.param.height);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
