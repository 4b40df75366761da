#pragma once
// Brings up the game's frame without a window: the window size, the recording host and
// audio, the search paths and the five layers, as the launch does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/Platform.h"
#include "game/frame/TovoMain.h"
#include "host/HostBridge.h"
#include "host/recording/RecordingHost.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { startGame({1024, 680}); }

    void startGame(engine::Size window) {
        engine::sdl::PlatformConfig config;
        config.windowSize = window;
        config.headless = true;
        std::string error;
        ASSERT_TRUE(platform.init(config, &error)) << error;
        if (const char* assets = std::getenv("CONE_ASSETS")) engine::FileUtils::getInstance()->setDefaultPath(assets);
        auto hostBackend = std::make_unique<host::RecordingHost>();
        recordingHost = hostBackend.get();
        host::installHost(std::move(hostBackend));
        auto audioBackend = std::make_unique<engine::RecordingAudioEngine>();
        audio = audioBackend.get();
        engine::AudioEngine::install(std::move(audioBackend));
        TovoMain().onRun();
        tickSeconds(0.3);  // the HUD's closing turn at start-up
    }

    static void tickSeconds(double seconds) {
        const long frames = static_cast<long>(seconds * 60 + 0.5);
        for (long i = 0; i < frames; ++i) engine::Director::getInstance()->tick(1.0 / 60);
    }

    engine::sdl::Platform platform;
    host::RecordingHost* recordingHost = nullptr;
    engine::RecordingAudioEngine* audio = nullptr;
};
