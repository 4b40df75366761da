#include "app/web/WebSession.h"

#include "app/GameLaunch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "host/HostBridge.h"
#include "engine/platform/web/WebAudioEngine.h"
#include "engine/platform/web/WebSettingsStore.h"
#include "game/frame/TovoMain.h"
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
    if (!prepareGame(config.assetRoot, config.seed, error)) return false;

    engine::web::PlatformConfig platformConfig;
    platformConfig.windowSize = engine::web::Platform::pageSize(platformConfig.canvas);
    if (!platform_.init(platformConfig, error)) return false;

    installHost();
    installAudio();
    // The parents' choices are kept in the browser's storage for the site.
    launchGame({config.appListUrl, config.mute, config.startScene, true,
                std::make_unique<engine::web::WebSettingsStore>()});
    platform_.onVisibilityChange([](bool shown) {
        if (shown) TovoAppDelegate().applicationWillEnterForeground();
        else TovoAppDelegate().applicationDidEnterBackground();
    });
    return true;
}
