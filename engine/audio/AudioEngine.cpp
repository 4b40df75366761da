#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {
namespace {
// Never destroyed, as the director: a session that ends in an exit handler still installs
// its stand-in. A backend left installed at exit is closed by the process's end.
std::unique_ptr<AudioEngine>& installed() {
    static auto* backend = new std::unique_ptr<AudioEngine>();
    return *backend;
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
