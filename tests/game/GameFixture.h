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

    static void queueTouch(engine::InputEvent::Type type, engine::Vec2 at, int finger = 0) {
        engine::InputEvent e;
        e.type = type;
        e.location = at;
        e.touchId = finger;
        engine::Director::getInstance()->queueInput(e);
    }
    // One finger's event, delivered by a frame that runs at once.
    static void touch(engine::InputEvent::Type type, engine::Vec2 at, int finger = 0) {
        queueTouch(type, at, finger);
        tickSeconds(1.0 / 60);
    }
    // Press and release within one frame.
    static void tap(engine::Vec2 at) {
        queueTouch(engine::InputEvent::Type::TouchBegan, at);
        touch(engine::InputEvent::Type::TouchEnded, at);
    }

    GameSession session;
    host::RecordingHost* recordingHost = nullptr;
    engine::RecordingAudioEngine* audio = nullptr;
};
