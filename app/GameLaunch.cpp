/*
 * Prepares the shared engine state and starts the game, in that order: prepareGame() has to
 * succeed before launchGame() runs, since the game loads from the path set there.
 */
#include "app/GameLaunch.h"

#include "app/AssetTreeCheck.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "game/frame/TovoMain.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/promo/AppManager.h"

bool prepareGame(const std::string& assetRoot, std::uint32_t seed, std::string* error) {
    // Checked before anything shared is touched, so a refusal leaves the path and the random
    // source as they were. The default depth compares sizes without hashing.
    if (auto broken = checkAssetTree(assetRoot)) {
        if (error) *error = *broken;
        return false;
    }
    engine::FileUtils::getInstance()->setDefaultPath(assetRoot);
    engine::Director::getInstance()->getRandom().seed(seed);
    return true;
}

void launchGame(const LaunchOptions& options) {
    AppManager::getInstance()->setServiceRoot(options.appListUrl);
    // Sound off from the start, as if the music button had been pressed before the music.
    if (options.mute) TovoSoundManager::getInstance()->onStopSound();
    if (!options.launch) {
        TovoMain().onRun();
        return;
    }
    TovoAppDelegate().applicationDidFinishLaunching();
    if (options.startScene) TovoScreenManager::getInstance()->changeScene(options.startScene, true);
}
