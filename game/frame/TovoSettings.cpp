/*
 * Holds three switches in memory and hands all of them to the settings store at each change. The
 * two sound switches have a second copy in TovoSoundManager, whose watcher carries changes made
 * there back here and into keep(). useStore() and muteThisRun() set the manager with the watcher
 * taken off, so loading or muting saves nothing.
 */
#include "game/frame/TovoSettings.h"

#include "engine/base/Log.h"
#include "game/frame/TovoSoundManager.h"

namespace {

// Only these four lower-case words count; a missing key or other text, such as "On", gives
// `fallback`.
bool readSwitch(const engine::SettingsMap& values, const char* key, bool fallback) {
    const auto found = values.find(key);
    if (found == values.end()) return fallback;
    if (found->second == "on" || found->second == "true") return true;
    if (found->second == "off" || found->second == "false") return false;
    return fallback;
}

const char* switchText(bool on) { return on ? "on" : "off"; }

}  // namespace

TovoSettings* TovoSettings::getInstance() { return tovoInstance<TovoSettings>(); }

TovoSettings::TovoSettings() : store_(std::make_unique<engine::MemorySettingsStore>()) {}

void TovoSettings::reset() {
    store_ = std::make_unique<engine::MemorySettingsStore>();
    music_ = effects_ = showOtherGames_ = true;
    notKept_.clear();
}

void TovoSettings::useStore(std::unique_ptr<engine::SettingsStore> store) {
    store_ = store ? std::move(store) : std::make_unique<engine::MemorySettingsStore>();
    notKept_.clear();
    const engine::SettingsMap values = store_->load();
    music_ = readSwitch(values, kMusicKey, true);
    effects_ = readSwitch(values, kEffectsKey, true);
    showOtherGames_ = readSwitch(values, kShowOtherGamesKey, true);
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    sound->setSwitchWatcher(nullptr);
    sound->setMusicOn(music_);
    sound->setEffectsOn(effects_);
    watchSoundSwitches();
}

void TovoSettings::muteThisRun() {
    // The manager goes silent while music_ and effects_ stay as they were, so a later save of
    // another setting still writes the parents' own choices.
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    sound->setSwitchWatcher(nullptr);
    sound->onStopSound();
    watchSoundSwitches();
}

void TovoSettings::watchSoundSwitches() {
    TovoSoundManager::getInstance()->setSwitchWatcher([this](TovoSoundManager::SOUNDSWITCH which, bool on) {
        (which == TovoSoundManager::SWITCH_MUSIC ? music_ : effects_) = on;
        keep();
    });
}

void TovoSettings::setMusicOn(bool on) {
    // With the watcher in place, a real change of the manager's switch has already set music_ and
    // saved when this call returns, and the test below finds nothing left to do.
    TovoSoundManager::getInstance()->setMusicOn(on);
    if (music_ != on) {  // the manager was already there (a muted run): keep the choice anyway
        music_ = on;
        keep();
    }
}

void TovoSettings::setEffectsOn(bool on) {
    TovoSoundManager::getInstance()->setEffectsOn(on);
    // In a muted run the manager's switch is already off, so turning effects off tells no watcher;
    // this test is what gets the choice saved.
    if (effects_ != on) {
        effects_ = on;
        keep();
    }
}

void TovoSettings::setShowOtherGames(bool on) {
    if (showOtherGames_ == on) return;
    showOtherGames_ = on;
    keep();
}

std::string TovoSettings::where() const { return store_->where(); }

void TovoSettings::keep() {
    const engine::SettingsMap values = {
        {kMusicKey, switchText(music_)},
        {kEffectsKey, switchText(effects_)},
        {kShowOtherGamesKey, switchText(showOtherGames_)},
    };
    std::string error;
    if (store_->save(values, &error)) return;
    // Said once: the game plays on with the choices for this run.
    if (!notKept_.empty()) return;
    notKept_ = error.empty() ? "they cannot be written" : error;
    engine::logLine("settings: not kept (" + notKept_ + "); the game plays on with them for this run");
}
