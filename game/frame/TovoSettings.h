#pragma once
// What the parents choose, kept between runs: the music and the effects (each on or off)
// and whether the game shows its maker's other games. The values live in a settings
// store (engine/io/SettingsStore.h) that the launch hands over: a file on the desktop,
// memory in tests and in headless runs. A sound switch turned anywhere (the HUD's music
// button, the parents' panel) is kept at once.
#include <memory>
#include <string>

#include "engine/io/SettingsStore.h"
#include "game/frame/TovoSingleton.h"

class TovoSettings {
public:
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kEffectsKey = "effects";
    static constexpr const char* kShowOtherGamesKey = "show_other_games";

    static TovoSettings* getInstance();

    // Reads what `store` keeps (the defaults for what it lacks), sets the sound switches
    // from it and keeps every later change there. Null: a memory store.
    void useStore(std::unique_ptr<engine::SettingsStore> store);
    // Sound off for this run only (--mute): the kept switches stay as they are.
    void muteThisRun();
    // Back to a memory store and the defaults; the sound manager is not touched (tests).
    void reset();

    bool getMusicOn() const { return music_; }
    bool getEffectsOn() const { return effects_; }
    bool getShowOtherGames() const { return showOtherGames_; }
    // Turn the sound manager's switch and keep the choice.
    void setMusicOn(bool on);
    void setEffectsOn(bool on);
    void setShowOtherGames(bool on);

    // Empty while the settings are kept; otherwise why they are not (said once in the log).
    const std::string& getNotKeptReason() const { return notKept_; }
    // Where they live, for the parents' page.
    std::string where() const;

private:
    friend class TovoSingleton<TovoSettings>;
    TovoSettings();
    void watchSoundSwitches();
    void keep();

    std::unique_ptr<engine::SettingsStore> store_;
    bool music_ = true;
    bool effects_ = true;
    bool showOtherGames_ = true;
    std::string notKept_;
};
