#pragma once
// An audio backend that plays nothing and remembers everything: every call in order,
// which effects are still playing (started and not stopped) and the music's state.
// Tests and headless scenario runs read it back.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

enum class AudioCallKind {
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PauseAllEffects,
    ResumeAllEffects,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
};

struct AudioCall {
    AudioCallKind kind = AudioCallKind::PlayEffect;
    std::string file;  // effect or music file, "" for calls without one
    unsigned id = 0;   // the effect id returned or asked for, 0 for calls without one
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

struct PlayingEffect {
    unsigned id = 0;
    std::string file;
    bool loop = false;
};

enum class MusicState { Stopped, Playing, Paused };

class RecordingAudioEngine : public AudioEngine {
public:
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
    bool isBackgroundMusicPlaying() const override { return musicState_ == MusicState::Playing; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    int countCalls(AudioCallKind kind) const;
    // Effect starts plus music starts of this file, as the file was named.
    int startCount(const std::string& file) const;
    // In the order they were started.
    const std::vector<PlayingEffect>& playingEffects() const { return playing_; }
    bool isEffectPlaying(unsigned id) const;
    bool areEffectsPaused() const { return effectsPaused_; }

    MusicState musicState() const { return musicState_; }
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }

private:
    void record(AudioCallKind kind, const std::string& file = "", unsigned id = 0, bool loop = false);
    void reportIfMissing(const std::string& file);

    std::vector<AudioCall> calls_;
    std::vector<PlayingEffect> playing_;
    std::set<std::string> reportedMissing_;
    unsigned nextId_ = 1;
    bool effectsPaused_ = false;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicFile_;
    bool musicLoop_ = false;
};

}  // namespace engine
