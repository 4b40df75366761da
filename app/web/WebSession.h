#pragma once
// One run of the game in the browser: the packed asset tree, the web platform, the host
// and the audio backend, and the launch; the browser's counterpart of GameSession.
#include <cstdint>
#include <string>

#include "engine/platform/web/Platform.h"

namespace engine {
class RecordingAudioEngine;
class WebAudioEngine;
}
namespace host {
class RecordingHost;
}

struct WebSessionConfig {
    // Where the site's data file puts the runtime asset tree.
    std::string assetRoot = "/assets";
    bool mute = false;
    std::string appListUrl;
    std::uint32_t seed = 1;
    int startScene = 0;
};

class WebSession {
public:
    bool start(const WebSessionConfig& config, std::string* error);
    ~WebSession();
    engine::web::Platform& platform() { return platform_; }
    // Null once the real backends are installed.
    host::RecordingHost* recordingHost() const { return recordingHost_; }
    engine::RecordingAudioEngine* recordingAudio() const { return recordingAudio_; }
    // How often the game started a sound of that name, effects and music.
    int soundStarts(const std::string& file) const;

private:
    void installHost();
    void installAudio();

    engine::web::Platform platform_;
    host::RecordingHost* recordingHost_ = nullptr;
    engine::RecordingAudioEngine* recordingAudio_ = nullptr;
    engine::WebAudioEngine* webAudio_ = nullptr;
};
