#pragma once
// The game's audio player: one background music track and any number of effects,
// each started effect known by an id. One backend is installed for the whole run;
// until then a recording backend stands in, so code that plays sound always has one.
#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    // The installed backend; a RecordingAudioEngine until one is installed.
    static AudioEngine* getInstance();
    // Replaces the backend (the old one is destroyed). Installing nullptr drops the
    // backend; the next getInstance() then makes a fresh recording one.
    static void install(std::unique_ptr<AudioEngine> backend);

    virtual ~AudioEngine() = default;

    // Returns the effect's id, never 0 for an effect that started; 0 when it could not start.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
};

}  // namespace engine
