#include "app/web/WebSession.h"

#include "app/AssetTreeCheck.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "game/frame/TovoMain.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/promo/AppManager.h"
#include "host/HostBridge.h"
#include "host/recording/RecordingHost.h"

WebSession::~WebSession() { engine::AudioEngine::install(nullptr); }

// The page's host. Until the browser's own host backend is built, the recording host
// answers every call (a screenshot is kept in the page's memory, nothing leaves it).
void WebSession::installHost() {
    auto backend = std::make_unique<host::RecordingHost>();
    recordingHost_ = backend.get();
    host::installHost(std::move(backend));
}

// The page's sound. Until the Web Audio backend is built, the recording engine stands in:
// the game runs silent and scenarios can still count the sounds it starts.
void WebSession::installAudio() {
    auto audio = std::make_unique<engine::RecordingAudioEngine>();
    recordingAudio_ = audio.get();
    engine::AudioEngine::install(std::move(audio));
}

bool WebSession::start(const WebSessionConfig& config, std::string* error) {
    if (auto broken = checkAssetTree(config.assetRoot)) {
        if (error) *error = *broken;
        return false;
    }
    engine::FileUtils::getInstance()->setDefaultPath(config.assetRoot);
    engine::Director::getInstance()->getRandom().seed(config.seed);

    engine::web::PlatformConfig platformConfig;
    platformConfig.windowSize = engine::web::Platform::pageSize(platformConfig.canvas);
    if (!platform_.init(platformConfig, error)) return false;

    installHost();
    installAudio();
    AppManager::getInstance()->setServiceRoot(config.appListUrl);
    // Sound off from the start, as if the music button had been pressed before the music.
    if (config.mute) TovoSoundManager::getInstance()->onStopSound();

    TovoAppDelegate().applicationDidFinishLaunching();
    if (config.startScene) TovoScreenManager::getInstance()->changeScene(config.startScene, true);
    return true;
}
