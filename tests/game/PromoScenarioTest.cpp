// The promotion scenarios played on a launched game whose --app-list-url names the local
// app list service: filled from it, and with it unreachable.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoScreenManager.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListFixture.h"

namespace {

// Finished requests can lead to new ones, as a list does to its pictures, so waiting once is not
// enough. Each round waits and then runs a frame. The 100 rounds keep a client that never runs dry
// from hanging the test.
void waitNetwork() {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    for (int round = 0; round < 100 && http->hasWork(); ++round) {
        http->waitIdle();
        testclock::tickFrames(1);
    }
}

class PromoScenarioTest : public CleanGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.running());
        // The manager is a singleton and outlives a test, so apps from an earlier one would
        // otherwise still be there.
        AppManager::getInstance()->reset();
        TovoData::getInstance()->setFirstHome(false);
        engine::HttpClient::Settings settings;
        // Short limits, set before the session starts, keep requests to an unreachable service
        // from holding up the run.
        settings.connectTimeoutSeconds = 2;
        settings.totalTimeoutSeconds = 2;
        engine::HttpClient::getInstance()->setSettings(settings);
    }

    int playAgainst(const std::string& root, const std::string& scenario) {
        SessionConfig config;
        // CONE_ASSETS and CONE_SOURCE_DIR must both be set in the environment, because a
        // std::string cannot be made from a null pointer.
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.appListUrl = root;
        std::string error;
        if (!session.start(config, &error)) {
            ADD_FAILURE() << error;
            // Not 0, so the caller's check on the result fails too.
            return 1;
        }
        ScenarioHooks hooks;
        hooks.hostCalls = [this](const std::string& m) { return session.recordingHost()->count(m); };
        hooks.soundStarts = [this](const std::string& f) { return session.recordingAudio()->startCount(f); };
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        hooks.networkBusy = [] { return engine::HttpClient::getInstance()->hasWork(); };
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        return runner.runFile(std::string(std::getenv("CONE_SOURCE_DIR")) + "/tests/scenarios/" + scenario);
    }

    // Declared before the session, so it is destroyed after it and outlives the game that uses it.
    AppListService service;
    GameSession session;
};

TEST_F(PromoScenarioTest, ThePanelsShowTheAppsOfTheService) {
    EXPECT_EQ(playAgainst(service.root("pic-hot-3=404"), "service/promo_panels.scn"), 0);
    EXPECT_EQ(AppManager::getInstance()->getHuoBaoApps().size(), 12u);
}

TEST_F(PromoScenarioTest, WithTheServiceUnreachableNoButtonLeadsToAnEmptyPanel) {
    std::string gone;
    {
        AppListService briefly;
        gone = briefly.root();
    }
    testing::internal::CaptureStderr();
    const int rc = playAgainst(gone, "promo_offline.scn");
    // The failures are logged as the requests end, so they are waited for while stderr is still
    // captured.
    waitNetwork();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_NE(log.find("http fail: "), std::string::npos) << "the four requests were made and failed";
    EXPECT_EQ(AppManager::getInstance()->getTuiChuApps().size(), 0u);
}

}  // namespace
