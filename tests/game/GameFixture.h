#pragma once
// Brings up the game without its launch: headless drawing, the recording host and audio,
// the search paths and the five layers. Each test builds the screens it needs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "host/recording/RecordingHost.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.launch = false;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        recordingHost = session.recordingHost();
        audio = session.recordingAudio();
        tickSeconds(0.3);  // the HUD's closing turn at start-up
    }

    static void tickSeconds(double seconds) {
        const long frames = static_cast<long>(seconds * 60 + 0.5);
        for (long i = 0; i < frames; ++i) engine::Director::getInstance()->tick(1.0 / 60);
    }

    GameSession session;
    host::RecordingHost* recordingHost = nullptr;
    engine::RecordingAudioEngine* audio = nullptr;
};
