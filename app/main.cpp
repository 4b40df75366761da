// cone-kitchen: the game in a window, or headless playing a scenario.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/Platform.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "game/frame/TovoMain.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/recording/RecordingHost.h"

namespace {

std::string defaultAssetRoot() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("assets") : (exe.parent_path() / "assets").string();
}

std::uint32_t seedFor(const Options& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 1;  // a scenario plays the same every time
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int runScenario(engine::sdl::Platform& platform, const std::string& script, host::RecordingHost* recordingHost,
                engine::RecordingAudioEngine* audio) {
    ScenarioHooks hooks;
    hooks.screenshot = [&platform](const std::string& path) {
        engine::Director::getInstance()->drawScene();
        return platform.screenshot(path);
    };
    hooks.hostCalls = [recordingHost](const std::string& method) { return recordingHost->count(method); };
    hooks.soundStarts = [audio](const std::string& file) { return audio->startCount(file); };
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    return ScenarioRunner(hooks).runFile(script);
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("cone-kitchen %s\n", CONE_VERSION);
        return 0;
    }
    if (options.headless && !options.script) {
        std::fprintf(stderr, "cone-kitchen: --headless needs --script FILE\n\n%s", usage().c_str());
        return 2;
    }

    engine::setVerboseLogging(options.verbose);
    const std::string assetRoot = options.assets ? *options.assets : defaultAssetRoot();
    if (!std::filesystem::is_directory(assetRoot)) {
        std::fprintf(stderr, "cone-kitchen: no asset folder at %s (build with 'make', or pass --assets DIR)\n",
                     assetRoot.c_str());
        return 1;
    }
    engine::FileUtils::getInstance()->setDefaultPath(assetRoot);
    engine::Director::getInstance()->getRandom().seed(seedFor(options));

    engine::sdl::Platform platform;
    engine::sdl::PlatformConfig config;
    config.windowSize = options.windowSize;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    std::string error;
    if (!platform.init(config, &error)) {
        std::fprintf(stderr, "cone-kitchen: %s\n", error.c_str());
        return 1;
    }

    host::RecordingHost* recordingHost = nullptr;
    engine::RecordingAudioEngine* recordingAudio = nullptr;
    if (options.headless) {
        auto hostBackend = std::make_unique<host::RecordingHost>();
        recordingHost = hostBackend.get();
        host::installHost(std::move(hostBackend));
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        recordingAudio = audio.get();
        engine::AudioEngine::install(std::move(audio));
    } else {
        host::installHost(std::make_unique<host::DesktopHost>(assetRoot));
        engine::AudioEngine::install(std::make_unique<engine::SdlAudioEngine>());
    }
    if (options.mute) TovoSoundManager::getInstance()->onStopSound();

    TovoAppDelegate().applicationDidFinishLaunching();

    if (options.script) return runScenario(platform, *options.script, recordingHost, recordingAudio);
    platform.runLoop();
    return 0;
}
