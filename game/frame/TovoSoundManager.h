#pragma once
// The game's one way to play sound: two switches, the music and the effects, that the
// HUD's music button turns off and on together and the parents' panel one at a time, and
// a list of the looping effects it started, so a screen can stop a loop by name
// (pouring, whisking, eating last as long as the child keeps working).
#include <functional>
#include <string>
#include <vector>

#include "game/frame/TovoSingleton.h"

// A looping effect that is playing. The name is kept as a copy: callers may pass temporaries.
struct LOOPEFFECT {
    std::string fileName;
    unsigned int soundId = 0;
};

class TovoSoundManager {
public:
    static TovoSoundManager* getInstance();

    virtual ~TovoSoundManager() = default;

    // Effects are bare names found through the "sound" search path; music is "sound/bg.mp3".
    virtual void onPlayEffect(const std::string& file);
    virtual void playClickTool();
    virtual void playClickToolDouDou();
    virtual void onPlayLoopEffect(const std::string& file);
    // Stops the oldest loop of that name; nothing when none is listed.
    virtual void onStopLoopEffect(const std::string& file);
    virtual void onStopAllLoopEffect();
    // Silences every effect but keeps the loop list (the screen switcher uses it).
    virtual void onStopAllEffect();
    // With sound off the music is loaded and stopped at once.
    virtual void onPlayBgSound(const std::string& file);
    // Both switches off.
    virtual void onStopSound();
    // Both switches on. Resumes the music only; effects come back when a screen starts
    // them again.
    virtual void onPlaySound();
    // One switch alone. Music off pauses the track; effects off stops every effect and
    // forgets the loops, and no effect starts until they are on again.
    virtual void setMusicOn(bool on);
    virtual void setEffectsOn(bool on);

    enum SOUNDSWITCH { SWITCH_MUSIC, SWITCH_EFFECTS };
    // Told of every change a switch makes, after it (the settings keep them). One watcher;
    // an empty one removes it.
    void setSwitchWatcher(std::function<void(SOUNDSWITCH, bool)> watcher) { watcher_ = std::move(watcher); }

    // The HUD's one switch: on while either kind of sound may play.
    virtual bool getIsSoundOn() const { return musicOn_ || effectsOn_; }
    virtual bool getIsMusicOn() const { return musicOn_; }
    virtual bool getIsEffectsOn() const { return effectsOn_; }
    // Sound on, no loops listed, no watcher, as at launch; plays and stops nothing (tests).
    void reset() { *this = TovoSoundManager(); }
    virtual const std::vector<LOOPEFFECT>& getLoopEffects() const { return loopEffects_; }

protected:
    friend class TovoSingleton<TovoSoundManager>;
    TovoSoundManager() = default;

private:
    void tell(SOUNDSWITCH which, bool on) {
        if (watcher_) watcher_(which, on);
    }

    bool musicOn_ = true;
    bool effectsOn_ = true;
    std::function<void(SOUNDSWITCH, bool)> watcher_;
    std::vector<LOOPEFFECT> loopEffects_;
    // Music started while sound was off: loaded and stopped, so turning sound on must
    // start it rather than resume it.
    std::string silentMusic_;
};
