#include "game/frame/TovoMain.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSettings.h"
#include "game/frame/TovoSoundManager.h"

using engine::Director;

void TovoMain::onRun() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath("common");
    files->addSearchPath("sound");
    files->addSearchPath("particle");

    auto scene = engine::Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(TovoBgLayer::getInstance());
    scene->addChild(TovoMainLayer::getInstance());
    scene->addChild(TovoButtonLayer::getInstance());
    scene->addChild(TovoUiLayer::getInstance());
    scene->addChild(TovoEffectLayer::getInstance());
    TovoDialogStack::getInstance()->keepRunningBehindDialogs(TovoButtonLayer::getInstance());
}

void TovoMain::reset() {
    TovoDialogStack::getInstance()->reset();
    TovoScreenManager::getInstance()->reset();
    TovoData::getInstance()->reset();
    TovoSettings::getInstance()->reset();
    TovoSoundManager::getInstance()->reset();
    TovoBgLayer::reset();
    TovoMainLayer::reset();
    TovoButtonLayer::reset();
    TovoUiLayer::reset();
    TovoEffectLayer::reset();
}

bool TovoAppDelegate::applicationDidFinishLaunching() {
    // The drawing surface is made by the platform before the launch handler runs.
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    TovoMain().onRun();
    // Passing false builds the logo within this call, with no loading view before it.
    TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    return true;
}

// Out of sight (a minimised window, a hidden page) the game holds still: no frames, so no
// countdown runs, and no sound.
void TovoAppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

// Back where it was; the music only where the player has it on (a switched-off track stays
// paused as the switch left it).
void TovoAppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeAllEffects();
    if (TovoSoundManager::getInstance()->getIsMusicOn()) audio->resumeBackgroundMusic();
}
