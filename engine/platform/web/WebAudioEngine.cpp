/*
 * Plays effects and music by passing calls to the JavaScript side, which knows each sound by its
 * full path and each playing effect by a number. A start first goes through load, which resolves
 * the name and hands the bytes over if that has not happened yet; only then is the play call made
 * with the same key. When the browser could not open audio, the calls do nothing but count starts.
 * Failures are logged once and leave the rest running.
 */
#include "engine/platform/web/WebAudioEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// Implemented in WebAudio.js (linked with --js-library).
extern "C" {
int coneAudio_open(void);
void coneAudio_close(void);
void coneAudio_decode(const char* key, const std::uint8_t* bytes, std::size_t size);
void coneAudio_playEffect(unsigned id, const char* key, int loop, float rate, float pan, float gain);
void coneAudio_stopEffect(unsigned id);
void coneAudio_stopAllEffects(void);
void coneAudio_pauseAllEffects(void);
void coneAudio_resumeAllEffects(void);
void coneAudio_playMusic(const char* key, int loop);
void coneAudio_stopMusic(void);
void coneAudio_pauseMusic(void);
void coneAudio_resumeMusic(void);
int coneAudio_isMusicPlaying(void);
}

namespace engine {

WebAudioEngine::WebAudioEngine() {
    open_ = coneAudio_open() != 0;
    if (!open_) logLine("audio: no sound, this browser has no Web Audio");
}

WebAudioEngine::~WebAudioEngine() {
    if (open_) coneAudio_close();
}

void WebAudioEngine::reportOnce(const std::string& key, const std::string& line) {
    // insert reports true only when the key is new, which makes the first call the one that logs.
    if (reported_.insert(key).second) logLine(line);
}

std::string WebAudioEngine::load(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        reportOnce(file, "audio: missing sound file " + file);
        return {};
    }
    // Sounds handed over before skip the file read.
    if (handedOver_.count(path) != 0) return path;
    const std::optional<std::string> bytes = FileUtils::getInstance()->getStringFromFile(path);
    if (!bytes) {
        reportOnce(path, "audio: cannot read " + path);
        return {};
    }
    // The browser copies the bytes before this returns, and decodes them in its own time.
    coneAudio_decode(path.c_str(), reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    // Marked only after a successful read, so an unreadable file is tried again at the next start.
    handedOver_.insert(path);
    return path;
}

int WebAudioEngine::startCount(const std::string& file) const {
    const auto found = starts_.find(file);
    return found == starts_.end() ? 0 : found->second;
}

unsigned WebAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Counted before anything can fail, so a silent browser or a missing file still counts as a
    // start.
    ++starts_[file];
    if (!open_) return 0;
    const std::string key = load(file);
    if (key.empty()) return 0;
    const unsigned id = nextId_++;
    // 0 means no sound was started, so the counter steps over it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    // Out-of-range values are pulled in, not refused: a pitch of 8 plays at 4 and a pan of -3 at
    // -1.
    coneAudio_playEffect(id, key.c_str(), loop ? 1 : 0, std::clamp(pitch, 0.25f, 4.0f), std::clamp(pan, -1.0f, 1.0f),
                         std::clamp(gain, 0.0f, 1.0f));
    return id;
}

void WebAudioEngine::stopEffect(unsigned id) {
    // Accepts the 0 that playEffect returns on failure, so callers need not check before stopping.
    if (open_ && id != 0) coneAudio_stopEffect(id);
}

void WebAudioEngine::stopAllEffects() {
    if (open_) coneAudio_stopAllEffects();
}

void WebAudioEngine::pauseAllEffects() {
    if (open_) coneAudio_pauseAllEffects();
}

void WebAudioEngine::resumeAllEffects() {
    if (open_) coneAudio_resumeAllEffects();
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ++starts_[file];
    if (!open_) return;
    const std::string key = load(file);
    // A music file that cannot be loaded leaves the music already playing untouched.
    if (key.empty()) return;
    coneAudio_playMusic(key.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() {
    if (open_) coneAudio_stopMusic();
}

void WebAudioEngine::pauseBackgroundMusic() {
    if (open_) coneAudio_pauseMusic();
}

void WebAudioEngine::resumeBackgroundMusic() {
    if (open_) coneAudio_resumeMusic();
}

bool WebAudioEngine::isBackgroundMusicPlaying() const { return open_ && coneAudio_isMusicPlaying() != 0; }

}  // namespace engine
