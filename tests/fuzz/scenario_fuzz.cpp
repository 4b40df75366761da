// The scenario language against the whole game: whatever the text, the runner either plays
// it or fails a line with its number, and the game's invariants (the monkey's) hold after
// every frame it plays. Each input is a fresh headless game, as `--headless --script` starts
// it (a first line "#! --start-scene N" starts on that screen), with the recording host and
// audio, no network and no files written; it plays at most kFrames frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/Monkey.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/TovoGame.h"
#include "game/frame/TovoScreenManager.h"
#include "host/HostBridge.h"
#include "host/recording/RecordingHost.h"

#ifndef CONE_SOURCE_DIR
#error "build with -DCONE_SOURCE_DIR=\"<repository>\""
#endif

namespace {

// Ten seconds of the game: enough for every command, short enough to run many inputs.
constexpr long kFrames = 600;
constexpr const char* kBudgetSpent = "the fuzzing budget of frames is spent";

std::string assetRoot() {
    if (const char* assets = std::getenv("CONE_ASSETS")) return assets;
    return std::string(CONE_SOURCE_DIR) + "/build/assets";
}

int startScene(const std::string& text) {
    const std::string option = "#! --start-scene ";
    if (text.rfind(option, 0) != 0) return 0;
    const int scene = std::atoi(text.c_str() + option.size());
    return scene >= 1 && scene <= 10 ? scene : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool broken = false;
    {
        GameSession session;
        SessionConfig config;
        config.assetRoot = assetRoot();
        config.headless = true;
        config.startScene = startScene(text);
        std::string error;
        if (!session.start(config, &error)) std::abort();
        engine::Director::getInstance()->setDrawEvery(0);

        long frames = 0;
        ScenarioHooks hooks;
        hooks.screenshot = [](const std::string&) { return true; };  // nothing is written
        hooks.hostCalls = [&session](const std::string& method) -> std::optional<int> {
            return session.recordingHost()->count(method);
        };
        hooks.soundStarts = [&session](const std::string& file) { return session.recordingAudio()->startCount(file); };
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        hooks.networkBusy = [] { return false; };
        hooks.afterFrame = [&frames, &broken](const std::vector<int>& held) -> std::optional<std::string> {
            if (++frames > kFrames) return std::string(kBudgetSpent);
            std::optional<std::string> invariant = checkGameInvariants(held);
            if (invariant) broken = true;
            return invariant;
        };
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        runner.runText(text);
    }
    // As a fresh process has it, for the next input.
    tovoResetGame();
    host::installHost(nullptr);
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    if (broken) std::abort();  // the game broke one of its own rules
    return 0;
}
