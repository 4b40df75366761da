/*
 * Plays sound effects on SDL_mixer channels and one music track at a time. A file name is resolved
 * to a full path and then loaded: effects come from a cache of decoded chunks, while music stays
 * loaded until another track replaces it. The constructor sets open_ as its last step, and the
 * playback calls do nothing while it is false, so callers need no special case for a machine
 * without sound.
 */
#include "engine/platform/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/sdl/AlsaMessages.h"
#include "engine/io/FileUtils.h"

namespace engine {

SdlAudioEngine::SdlAudioEngine() : channelIds_(kChannels, 0) {
    // SDL audio may already be running for other code. initedAudio_ records that it was started
    // here, so the destructor shuts it down only in that case.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(std::string("audio: no sound, SDL audio did not start: ") + SDL_GetError());
            return;
        }
        initedAudio_ = true;
    }
    sendAlsaMessagesToTheDebugLog();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine(std::string("audio: no sound, the audio device did not open: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudioEngine::~SdlAudioEngine() {
    if (open_) {
        // Nothing may still be mixing a chunk or a track when it is freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& [path, chunk] : chunks_) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// insert tells whether the key was new, so a sound requested again and again logs its problem
// once.
void SdlAudioEngine::reportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) logLine(line);
}

std::string SdlAudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) reportOnce(file, "audio: missing sound file " + file);
    return path;
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) reportOnce(path, "audio: cannot decode " + path + ": " + Mix_GetError());
    // A failed load is stored too: the next request finds the nullptr and does not read the file
    // again.
    chunks_[path] = chunk;
    return chunk;
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                    float gain) {
    // SDL_mixer has no per-channel pitch; every caller of the game plays at 1.0 anyway.
    if (!open_) return 0;
    const std::string path = resolve(file);
    if (path.empty()) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy

    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning fades the far side and leaves the near one full: pan 0.5 gives left 127 and right
    // 255, pan -1 gives left 255 and right 0.
    const auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - p));
    const auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + p));
    Mix_SetPanning(channel, left, right);

    const unsigned id = nextId_++;
    // 0 means no effect, both as playEffect's failure result and as an empty slot in channelIds_,
    // so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelIds_[static_cast<size_t>(channel)] == id) {
            // An effect that ended by itself leaves its id in the slot, so the channel may already
            // be idle here.
            if (Mix_Playing(channel) != 0) Mix_HaltChannel(channel);
            channelIds_[static_cast<size_t>(channel)] = 0;
        }
    }
}

void SdlAudioEngine::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void SdlAudioEngine::pauseAllEffects() {
    if (!open_) return;
    // SDL_mixer marks a paused channel with the tick count it was paused at, and a mark of 0
    // means "not paused": a pause in the first millisecond after SDL (re)started its clock
    // would be lost, and the effects would play on.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::freeMusic() {
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    const std::string path = resolve(file);
    if (path.empty()) return;
    Mix_HaltMusic();
    // The same path keeps the loaded track and just starts it over; another path frees the old
    // track, which was halted above.
    if (path != musicPath_) {
        freeMusic();
        music_ = Mix_LoadMUS(path.c_str());
        // freeMusic has cleared musicPath_, so a later call for this file tries to load it again.
        if (music_ == nullptr) {
            reportOnce(path, "audio: cannot decode " + path + ": " + Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel in playEffect counts repeats after
    // the first play, so there 0 is once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        reportOnce(path + "#play", "audio: cannot play " + path + ": " + Mix_GetError());
        return;
    }
    Mix_ResumeMusic();  // a track started after a pause must not inherit it
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // SDL_mixer still counts paused music as playing, hence the second test.
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace engine
