#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {
namespace {
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& backend = installed();
    if (!backend) backend = std::make_unique<RecordingAudioEngine>();
    return backend.get();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> backend) {
    // Drop the old backend first, so a device it holds is closed before a new one opens.
    installed().reset();
    installed() = std::move(backend);
}

}  // namespace engine
