#pragma once
// The game's one way to play sound: a sound on/off switch for the HUD's music buttons,
// and a list of the looping effects it started, so a screen can stop a loop by name
// (pouring, whisking, eating last as long as the child keeps working).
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
    virtual void onStopSound();
    // Resumes the music only; effects come back when a screen starts them again.
    virtual void onPlaySound();

    virtual bool getIsSoundOn() const { return isSoundOn_; }
    // Sound on, no loops listed, as at launch; plays and stops nothing (tests).
    void reset() { *this = TovoSoundManager(); }
    virtual const std::vector<LOOPEFFECT>& getLoopEffects() const { return loopEffects_; }

protected:
    friend class TovoSingleton<TovoSoundManager>;
    TovoSoundManager() = default;

private:
    bool isSoundOn_ = true;
    std::vector<LOOPEFFECT> loopEffects_;
    // Music started while sound was off: loaded and stopped, so turning sound on must
    // start it rather than resume it.
    std::string silentMusic_;
};
