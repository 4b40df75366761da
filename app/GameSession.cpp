#include "app/GameSession.h"

#include "app/AssetTreeCheck.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "game/frame/TovoMain.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/promo/AppManager.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/recording/RecordingHost.h"

GameSession::~GameSession() { engine::AudioEngine::install(nullptr); }

bool GameSession::start(const SessionConfig& config, std::string* error) {
    if (auto broken = checkAssetTree(config.assetRoot)) {
        if (error) *error = *broken;
        return false;
    }
    engine::FileUtils::getInstance()->setDefaultPath(config.assetRoot);
    engine::Director::getInstance()->getRandom().seed(config.seed);

    engine::sdl::PlatformConfig platformConfig;
    platformConfig.windowSize = config.windowSize;
    platformConfig.fullscreen = config.fullscreen;
    platformConfig.headless = config.headless;
    platformConfig.headlessRenderer = config.headlessRenderer;
    platformConfig.renderer = config.renderer;
    platformConfig.iconFile = config.assetRoot + "/icon/cone-kitchen.png";
    if (!platform_.init(platformConfig, error)) return false;

    if (config.headless && !config.desktopHost) {
        auto hostBackend = std::make_unique<host::RecordingHost>();
        recordingHost_ = hostBackend.get();
        host::installHost(std::move(hostBackend));
    } else {
        host::installHost(std::make_unique<host::DesktopHost>(config.assetRoot));
    }
    if (config.headless) {
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        recordingAudio_ = audio.get();
        engine::AudioEngine::install(std::move(audio));
    } else {
        engine::AudioEngine::install(std::make_unique<engine::SdlAudioEngine>());
    }
    AppManager::getInstance()->setServiceRoot(config.appListUrl);
    // Sound off from the start, as if the music button had been pressed before the music.
    if (config.mute) TovoSoundManager::getInstance()->onStopSound();

    if (config.launch) {
        TovoAppDelegate().applicationDidFinishLaunching();
        if (config.startScene) TovoScreenManager::getInstance()->changeScene(config.startScene, true);
    }
    else
        TovoMain().onRun();
    return true;
}
