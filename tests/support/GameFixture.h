#pragma once
// Brings up the game without its launch: headless drawing, the recording host and audio,
// the search paths and the five layers. Each test builds the screens it needs; tearing
// down puts the frame's singletons and the engine back as a fresh process has them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "game/TovoGame.h"
#include "game/frame/TovoScreenManager.h"
#include "host/HostBridge.h"
#include "host/recording/RecordingHost.h"
#include "tests/support/EngineState.h"
#include "tests/support/ManualClock.h"

// The game's singletons, the host and the engine as a fresh process has them: every
// fixture tears down through it, and GameResetTest.cpp reads every singleton afterwards.
inline void resetGameState() {
    // The scene goes first: its views' exits still run game code (a closing apps panel
    // shows the banner again), which must not reach the fresh game state.
    engine::Director::getInstance()->runWithScene(nullptr);
    tovoResetGame();
    host::installHost(nullptr);
    resetEngineState();
}

// For a test that starts a session of its own (a window size of its own, a muted start):
// its teardown leaves the process clean for the next test.
class CleanGameTest : public ::testing::Test {
protected:
    void TearDown() override { resetGameState(); }
};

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

    // The session (a member) closes the backend afterwards.
    void TearDown() override { resetGameState(); }

    static void tickSeconds(double seconds) { testclock::tickSeconds(seconds); }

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

    // Plays scenario commands (the README's language) on this session; 0 when they passed.
    int play(const std::string& script) {
        ScenarioHooks hooks;
        hooks.soundStarts = [this](const std::string& file) { return audio->startCount(file); };
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        return runner.runText(script);
    }

    GameSession session;
    host::RecordingHost* recordingHost = nullptr;
    engine::RecordingAudioEngine* audio = nullptr;
};
