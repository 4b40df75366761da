/*
 * Brings up one run of the game in a fixed order: assets and seed, platform, host, audio, then the
 * launch, which relies on all of them. A failure in the first two steps returns false before a
 * host or audio backend is installed. The backends are handed over to global owners, and the
 * session keeps plain pointers to the recording ones for reading back.
 */
#include "app/GameSession.h"

#include "app/GameLaunch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "game/frame/TovoMain.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/recording/RecordingHost.h"

// The body runs before platform_ is destroyed, which is what gives the audio its chance to close
// first.
GameSession::~GameSession() { engine::AudioEngine::install(nullptr); }

int GameSession::soundStarts(const std::string& file) const {
    return recordingAudio_ ? recordingAudio_->startCount(file) : 0;
}

bool GameSession::start(const SessionConfig& config, std::string* error) {
    if (!prepareGame(config.assetRoot, config.seed, error)) return false;

    engine::sdl::PlatformConfig platformConfig;
    platformConfig.windowSize = config.windowSize;
    platformConfig.fullscreen = config.fullscreen;
    platformConfig.headless = config.headless;
    platformConfig.headlessRenderer = config.headlessRenderer;
    platformConfig.renderer = config.renderer;
    platformConfig.iconFile = config.assetRoot + "/icon/cone-kitchen.png";
    // Captures nothing, so the platform can call it without depending on this session or on
    // config.
    platformConfig.onVisibilityChange = [](bool shown) {
        if (shown) TovoAppDelegate().applicationWillEnterForeground();
        else TovoAppDelegate().applicationDidEnterBackground();
    };
    if (!platform_.init(platformConfig, error)) return false;

    if (config.headless && !config.desktopHost) {
        auto hostBackend = std::make_unique<host::RecordingHost>();
        // Taken before the move, which empties hostBackend. The pointer owns nothing.
        recordingHost_ = hostBackend.get();
        host::installHost(std::move(hostBackend));
    } else {
        host::installHost(std::make_unique<host::DesktopHost>(config.assetRoot));
    }
    // Depends on headless alone: a headless session with the desktop host still records its audio,
    // while recordingHost_ stays null.
    if (config.headless) {
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        recordingAudio_ = audio.get();
        engine::AudioEngine::install(std::move(audio));
    } else {
        engine::AudioEngine::install(std::make_unique<engine::SdlAudioEngine>());
    }
    // The user's settings belong to real runs: a headless run with the recording host
    // (tests, scenarios, the monkey) keeps its choices in memory.
    std::unique_ptr<engine::SettingsStore> settings;
    if (!config.headless || config.desktopHost)
        settings = std::make_unique<engine::FileSettingsStore>(engine::FileSettingsStore::defaultPath());
    launchGame({config.appListUrl, config.mute, config.startScene, config.launch, std::move(settings)});
    return true;
}
