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
#include "engine/platform/web/WebAudioEngine.h"
#include "host/recording/RecordingHost.h"
#include "host/web/WebHost.h"

WebSession::~WebSession() { engine::AudioEngine::install(nullptr); }

// The page's host: downloads, the share sheet and new tabs. The site serves the asset
// tree's pages/ beside the game.
void WebSession::installHost() { host::installHost(std::make_unique<host::WebHost>("pages/")); }

// The page's sound, on Web Audio.
void WebSession::installAudio() {
    auto audio = std::make_unique<engine::WebAudioEngine>();
    webAudio_ = audio.get();
    engine::AudioEngine::install(std::move(audio));
}

int WebSession::soundStarts(const std::string& file) const {
    if (webAudio_) return webAudio_->startCount(file);
    return recordingAudio_ ? recordingAudio_->startCount(file) : 0;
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
