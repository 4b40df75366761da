#pragma once
// The launch every session shares, whatever platform it runs on: the asset tree, the one
// random source, then (once the platform, the host and the audio are up) the game itself.
#include <cstdint>
#include <string>

// Refuses an asset tree that is not the built one (the reason in `error`); then finds the
// assets there and seeds the game's random source.
bool prepareGame(const std::string& assetRoot, std::uint32_t seed, std::string* error);

struct LaunchOptions {
    std::string appListUrl;  // empty: no request is ever sent
    bool mute = false;
    int startScene = 0;      // 0: the logo, as a launch does
    bool launch = true;      // false: only the scene and its layers (tests build their screens)
};

void launchGame(const LaunchOptions& options);
