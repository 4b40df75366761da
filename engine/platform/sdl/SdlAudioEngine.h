#pragma once
// The real audio backend on SDL_mixer. Effects are decoded once per file and kept;
// every mixer channel remembers the id of the effect it was last given, so an id
// whose effect has ended (and whose channel went to another effect) stops nothing.
// When no audio device can be opened it logs one line and stays silent.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    static constexpr int kChannels = 32;

    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // False when the device could not be opened and the engine is silent.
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

private:
    // The full path of an asset, or "" after logging (once per name) that it is missing.
    std::string resolve(const std::string& file);
    Mix_Chunk* chunkFor(const std::string& path);
    void reportOnce(const std::string& key, const std::string& line);
    void freeMusic();

    bool open_ = false;
    bool initedAudio_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr remembers a file that would not decode
    std::vector<unsigned> channelIds_;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::set<std::string> reported_;
};

}  // namespace engine
