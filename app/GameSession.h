#pragma once
// One run of the game: the asset tree, the drawing backend, the host and the audio
// backend, and the launch. Headless sessions use the recording host and audio, so that
// scenarios and tests can read back what the game asked for.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/platform/sdl/Platform.h"

namespace engine {
class RecordingAudioEngine;
}
namespace host {
class RecordingHost;
}

struct SessionConfig {
    std::string assetRoot;
    engine::Size windowSize{1024, 680};
    bool fullscreen = false;
    bool headless = false;
    bool mute = false;
    // The app list service's root; empty: no request is ever sent.
    std::string appListUrl;
    std::uint32_t seed = 1;
    std::string headlessRenderer = "software";
    // A window's renderer: "software", "opengl" or "auto".
    std::string renderer = "auto";
    // false: only the scene and its layers, no logo (tests build their screens themselves).
    bool launch = true;
    // Headless sessions: the real desktop host instead of the recording one.
    bool desktopHost = false;
    // 0: the logo, as a launch does; otherwise straight to this screen.
    int startScene = 0;
};

class GameSession {
public:
    // Brings everything up and launches the game (the logo is on screen afterwards).
    bool start(const SessionConfig& config, std::string* error);
    // The audio backend closes while SDL is still up.
    ~GameSession();
    engine::sdl::Platform& platform() { return platform_; }
    // Headless sessions only; null otherwise.
    host::RecordingHost* recordingHost() const { return recordingHost_; }
    engine::RecordingAudioEngine* recordingAudio() const { return recordingAudio_; }
    // Starts of a sound so far (headless runs; 0 with a real audio device).
    int soundStarts(const std::string& file) const;

private:
    engine::sdl::Platform platform_;
    host::RecordingHost* recordingHost_ = nullptr;
    engine::RecordingAudioEngine* recordingAudio_ = nullptr;
};
