#include "game/frame/TovoSoundManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "game/frame/TovoSingleton.h"

namespace {
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

TovoSoundManager* TovoSoundManager::getInstance() {
    return tovoInstance<TovoSoundManager>();
}

void TovoSoundManager::onPlayEffect(const std::string& file) {
    if (!isSoundOn_) return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void TovoSoundManager::playClickTool() { onPlayEffect("click_btn.mp3"); }

void TovoSoundManager::playClickToolDouDou() { onPlayEffect("doudou.mp3"); }

void TovoSoundManager::onPlayLoopEffect(const std::string& file) {
    if (!isSoundOn_) return;
    const unsigned int id = audio()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    loopEffects_.push_back({file, id});
}

void TovoSoundManager::onStopLoopEffect(const std::string& file) {
    auto found = std::find_if(loopEffects_.begin(), loopEffects_.end(),
                              [&file](const LOOPEFFECT& loop) { return loop.fileName == file; });
    if (found == loopEffects_.end()) return;
    const unsigned int id = found->soundId;
    loopEffects_.erase(found);
    audio()->stopEffect(id);
}

void TovoSoundManager::onStopAllLoopEffect() {
    for (const LOOPEFFECT& loop : loopEffects_) audio()->stopEffect(loop.soundId);
    loopEffects_.clear();
}

void TovoSoundManager::onStopAllEffect() { audio()->stopAllEffects(); }

void TovoSoundManager::onPlayBgSound(const std::string& file) {
    audio()->playBackgroundMusic(file, true);
    silentMusic_.clear();
    if (isSoundOn_) return;
    audio()->stopBackgroundMusic();
    silentMusic_ = file;
}

void TovoSoundManager::onStopSound() {
    isSoundOn_ = false;
    audio()->stopAllEffects();
    loopEffects_.clear();
    audio()->pauseBackgroundMusic();
}

void TovoSoundManager::onPlaySound() {
    isSoundOn_ = true;
    if (silentMusic_.empty()) {
        audio()->resumeBackgroundMusic();
        return;
    }
    // A stopped track does not resume: start the music that was loaded silent.
    audio()->playBackgroundMusic(silentMusic_, true);
    silentMusic_.clear();
}
