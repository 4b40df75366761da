#pragma once
// The audio backend in a browser, on Web Audio. A sound file's bytes are read once from the
// preloaded file system and handed to the browser, which decodes the mp3 itself; the
// decoded sound is kept for the whole run. The voices live on the JavaScript side
// (WebAudio.js), known there by the ids this class hands out.
//
// Browsers keep an audio context silent until the player has touched the page: a sound
// started before that waits, and plays once the first touch, click or key press has woken
// the context (a short effect that would have ended by then is dropped). Without Web Audio
// the engine logs one line and stays silent.
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class WebAudioEngine : public AudioEngine {
public:
    WebAudioEngine();
    ~WebAudioEngine() override;
    WebAudioEngine(const WebAudioEngine&) = delete;
    WebAudioEngine& operator=(const WebAudioEngine&) = delete;

    // False when the browser has no Web Audio and the engine is silent.
    bool isOpen() const { return open_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    // How often a sound of that name (as the game names it) was started, effects and music:
    // what a scenario's "expect sound" reads in the browser.
    int startCount(const std::string& file) const;

private:
    // The sound's key on the browser's side (its full path), its bytes handed over the first
    // time; "" after logging (once per name) that it is missing or unreadable.
    std::string load(const std::string& file);
    void reportOnce(const std::string& key, const std::string& line);

    bool open_ = false;
    std::set<std::string> handedOver_;
    std::set<std::string> reported_;
    unsigned nextId_ = 1;
    std::map<std::string, int> starts_;
};

}  // namespace engine
