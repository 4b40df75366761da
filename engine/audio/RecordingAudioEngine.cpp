#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

void RecordingAudioEngine::reportIfMissing(const std::string& file) {
    // Without an asset root (plain unit tests) there is nothing to look in.
    const FileUtils* files = FileUtils::getInstance();
    if (files->getDefaultPath().empty() || reportedMissing_.count(file) > 0) return;
    if (files->fullPathForFilename(file).empty()) {
        reportedMissing_.insert(file);
        logLine("audio: missing sound file " + file);
    }
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    reportIfMissing(file);
    const unsigned id = nextId_++;
    calls_.push_back({AudioCallKind::PlayEffect, file, id, loop, pitch, pan, gain});
    playing_.push_back({id, file, loop});
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    calls_.push_back({AudioCallKind::StopEffect, "", id});
    std::erase_if(playing_, [id](const PlayingEffect& e) { return e.id == id; });
}

void RecordingAudioEngine::stopAllEffects() {
    calls_.push_back({AudioCallKind::StopAllEffects});
    playing_.clear();
}

void RecordingAudioEngine::pauseAllEffects() {
    calls_.push_back({AudioCallKind::PauseAllEffects});
    effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    calls_.push_back({AudioCallKind::ResumeAllEffects});
    effectsPaused_ = false;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    reportIfMissing(file);
    calls_.push_back({AudioCallKind::PlayMusic, file, 0, loop});
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    calls_.push_back({AudioCallKind::StopMusic});
    musicState_ = MusicState::Stopped;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    calls_.push_back({AudioCallKind::PauseMusic});
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    // Like a real player: only paused music goes on; stopped music stays stopped.
    calls_.push_back({AudioCallKind::ResumeMusic});
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

int RecordingAudioEngine::countCalls(AudioCallKind kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const AudioCall& c) { return c.kind == kind; }));
}

int RecordingAudioEngine::startCount(const std::string& file) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&file](const AudioCall& c) {
        return (c.kind == AudioCallKind::PlayEffect || c.kind == AudioCallKind::PlayMusic) && c.file == file;
    }));
}

bool RecordingAudioEngine::isEffectPlaying(unsigned id) const {
    return std::any_of(playing_.begin(), playing_.end(), [id](const PlayingEffect& e) { return e.id == id; });
}

}  // namespace engine
