#pragma once
// The fixture of the tests that fetch from the app list service (tests/support/AppListService.h)
// through the real HTTP client: a fresh service for each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/frame/TovoData.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListService.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GameFixture.h"

// The game without its launch, a fresh app list service, and a client with short
// time-outs so that a stalled reply ends within the test.
class AppListFixture : public GameFixture {
protected:
    static constexpr double kTimeOutSeconds = 3;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(service.running()) << "the app list service did not start (is python3 installed?)";
        AppManager::getInstance()->reset();
        TovoData::getInstance()->setFirstHome(false);
        engine::HttpClient::Settings settings;
        settings.connectTimeoutSeconds = kTimeOutSeconds;
        settings.totalTimeoutSeconds = kTimeOutSeconds;
        engine::HttpClient::getInstance()->setSettings(settings);
    }

    // Runs frames until every request, and every request a reply handler sent, is answered.
    static void waitNetwork() {
        engine::HttpClient* http = engine::HttpClient::getInstance();
        for (int round = 0; round < 100 && http->hasWork(); ++round) {
            http->waitIdle();
            tickSeconds(1.0 / 60);
        }
    }

    static void fetchAll(const std::string& root) {
        AppManager* apps = AppManager::getInstance();
        apps->setServiceRoot(root);
        apps->addTuiChuAppHttp();
        apps->addXinAppHttp();
        apps->addHuoBaoAppHttp();
        apps->addChaPinAppHttp();
        waitNetwork();
    }

    std::vector<std::string> pictureRequests() {
        std::vector<std::string> pictures;
        for (const std::string& path : service.requests())
            if (path.find("/pic/") != std::string::npos) pictures.push_back(path);
        return pictures;
    }

    AppListService service;
};
