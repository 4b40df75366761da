/*
 * Stands in for a sound device by appending each request to calls_ and keeping a small model of
 * what would be sounding. Requests are logged even when they change nothing, so calls_ tells what
 * was asked for, while playing_, effectsPaused_ and musicState_ tell the outcome. Effects and
 * music share the call log, but their states are independent.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

void RecordingAudioEngine::record(AudioCallKind kind, const std::string& file, unsigned id, bool loop) {
    AudioCall call;
    call.kind = kind;
    call.file = file;
    call.id = id;
    call.loop = loop;
    calls_.push_back(call);
}

void RecordingAudioEngine::reportIfMissing(const std::string& file) {
    // Without an asset root (plain unit tests) there is nothing to look in.
    const FileUtils* files = FileUtils::getInstance();
    // Each missing name is logged once; reportedMissing_ keeps a sound played repeatedly from
    // flooding the log.
    if (files->getDefaultPath().empty() || reportedMissing_.count(file) > 0) return;
    if (files->fullPathForFilename(file).empty()) {
        reportedMissing_.insert(file);
        logLine("audio: missing sound file " + file);
    }
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    reportIfMissing(file);
    // Counting starts at 1, which leaves 0 for calls without an effect. A missing file still gets
    // an id and is recorded as started.
    const unsigned id = nextId_++;
    record(AudioCallKind::PlayEffect, file, id, loop);
    // record() takes no pitch, pan or gain, so they are filled in on the entry it has just
    // appended.
    calls_.back().pitch = pitch;
    calls_.back().pan = pan;
    calls_.back().gain = gain;
    // Nothing here tracks a sound's length, so even an effect that does not loop stays listed
    // until it is stopped.
    playing_.push_back({id, file, loop});
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    record(AudioCallKind::StopEffect, "", id);
    // An id that is unknown or already stopped removes nothing, though the call is still recorded.
    std::erase_if(playing_, [id](const PlayingEffect& e) { return e.id == id; });
}

void RecordingAudioEngine::stopAllEffects() {
    record(AudioCallKind::StopAllEffects);
    playing_.clear();
}

void RecordingAudioEngine::pauseAllEffects() {
    record(AudioCallKind::PauseAllEffects);
    // Pausing only sets a flag: the effects stay in playing_, and isEffectPlaying() still returns
    // true for them.
    effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    record(AudioCallKind::ResumeAllEffects);
    effectsPaused_ = false;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    reportIfMissing(file);
    record(AudioCallKind::PlayMusic, file, 0, loop);
    musicFile_ = file;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record(AudioCallKind::StopMusic);
    // musicFile_ and musicLoop_ keep their values, so the last track can still be read after a
    // stop.
    musicState_ = MusicState::Stopped;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record(AudioCallKind::PauseMusic);
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    // Like a real player: only paused music goes on; stopped music stays stopped.
    record(AudioCallKind::ResumeMusic);
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

int RecordingAudioEngine::countCalls(AudioCallKind kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const AudioCall& c) { return c.kind == kind; }));
}

// Counts from the call log, so starts that were stopped later are included.
int RecordingAudioEngine::startCount(const std::string& file) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&file](const AudioCall& c) {
        return (c.kind == AudioCallKind::PlayEffect || c.kind == AudioCallKind::PlayMusic) && c.file == file;
    }));
}

bool RecordingAudioEngine::isEffectPlaying(unsigned id) const {
    return std::any_of(playing_.begin(), playing_.end(), [id](const PlayingEffect& e) { return e.id == id; });
}

}  // namespace engine
