/*
 * Passes sounds to the audio engine as far as the two switches allow. Effects asked for while
 * theirs is off are dropped, but music is remembered in silentMusic_ so that it can start later.
 * Loops are listed with the id the engine gave them, by which they are stopped. Each real change
 * of a switch ends in tell(), which calls the watcher.
 */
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
    if (!effectsOn_) return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void TovoSoundManager::playClickTool() { onPlayEffect("click_btn.mp3"); }

void TovoSoundManager::playClickToolDouDou() { onPlayEffect("doudou.mp3"); }

void TovoSoundManager::onPlayLoopEffect(const std::string& file) {
    if (!effectsOn_) return;
    const unsigned int id = audio()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    loopEffects_.push_back({file, id});
}

void TovoSoundManager::onStopLoopEffect(const std::string& file) {
    auto found = std::find_if(loopEffects_.begin(), loopEffects_.end(),
                              [&file](const LOOPEFFECT& loop) { return loop.fileName == file; });
    if (found == loopEffects_.end()) return;
    // Copied out first, because erase() makes `found` invalid.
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
    // A new track replaces whatever was waiting to start, whether or not the music is on.
    silentMusic_.clear();
    if (musicOn_) return;
    audio()->stopBackgroundMusic();
    silentMusic_ = file;
}

void TovoSoundManager::onStopSound() {
    setEffectsOn(false);
    setMusicOn(false);
}

void TovoSoundManager::onPlaySound() {
    setMusicOn(true);
    setEffectsOn(true);
}

void TovoSoundManager::setEffectsOn(bool on) {
    // An unchanged value ends here, so the watcher hears real changes only: onStopSound() with the
    // effects already off reports just the music.
    if (on == effectsOn_) return;
    effectsOn_ = on;
    if (!on) {
        audio()->stopAllEffects();
        // Emptied together with the stop, or the list would go on naming loops that no longer
        // play.
        loopEffects_.clear();
    }
    tell(SWITCH_EFFECTS, on);
}

void TovoSoundManager::setMusicOn(bool on) {
    if (on == musicOn_) return;
    musicOn_ = on;
    if (!on) {
        audio()->pauseBackgroundMusic();
    } else if (silentMusic_.empty()) {
        audio()->resumeBackgroundMusic();
    } else {
        // A stopped track does not resume: start the music that was loaded silent.
        audio()->playBackgroundMusic(silentMusic_, true);
        silentMusic_.clear();
    }
    tell(SWITCH_MUSIC, on);
}
