// cone-kitchen: the game in a window, or headless playing a scenario.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/AssetTreeCheck.h"
#include "app/GameSession.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "app/SessionHooks.h"
#include "engine/base/Log.h"

namespace {

// Beside the executable in a build folder; ../share/cone-kitchen once installed.
std::string defaultAssetRoot() {
    // The error-code overloads keep a missing link or folder from throwing.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    const auto beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    // An executable at /opt/x/bin/cone-kitchen leads to /opt/x/share/cone-kitchen.
    const auto installed = exe.parent_path().parent_path() / "share" / "cone-kitchen";
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
    // With neither folder present, the path beside the executable is returned unchecked, so the
    // caller is the one that meets the missing folder.
    return beside.string();
}

// An explicit seed wins in every mode; windowed play without one takes the low 32 bits of the
// clock's count.
std::uint32_t seedFor(const Options& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 1;  // a scenario plays the same every time
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

// Settles the options first, then starts one session and plays it as a monkey run, a scenario or a
// window. The exit code is 2 for options that do not fit together and 1 for a failed asset check
// or start; the monkey and the scenario runner supply their own.
int main(int argc, char** argv) {
    const ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    // Refers into parsed, which must therefore stay alive until main returns.
    const Options& options = *parsed.options;
    if (options.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("cone-kitchen %s\n", CONE_VERSION);
        return 0;
    }
    // Handled ahead of the mode checks below, so it works without --headless and opens no session.
    if (options.checkAssets) {
        const std::string root = options.assets ? *options.assets : defaultAssetRoot();
        std::size_t files = 0;
        if (const auto broken = checkAssetTree(root, AssetCheck::Contents, &files)) {
            std::fprintf(stderr, "cone-kitchen: %s\n", broken->c_str());
            return 1;
        }
        std::printf("cone-kitchen: the assets in %s are whole: %zu files, each as it was built\n", root.c_str(), files);
        return 0;
    }
    if (options.host && !options.headless) {
        std::fprintf(stderr, "cone-kitchen: --host goes with --headless\n\n%s", usage().c_str());
        return 2;
    }
    if (options.monkey && (!options.headless || options.script)) {
        std::fprintf(stderr, "cone-kitchen: --monkey goes with --headless and without --script\n\n%s", usage().c_str());
        return 2;
    }
    if (options.monkeyAtGate && !options.monkey) {
        std::fprintf(stderr, "cone-kitchen: --monkey-at-gate goes with --monkey\n\n%s", usage().c_str());
        return 2;
    }
    // Both sides must agree: --headless with nothing to play is refused, and so is a script
    // without --headless. The checks above have already ruled out a monkey together with a script.
    if (options.headless != (options.script.has_value() || options.monkey.has_value())) {
        std::fprintf(stderr, "cone-kitchen: --headless goes with --script or --monkey\n\n%s", usage().c_str());
        return 2;
    }
    // Set before the session starts, so start-up messages already follow it.
    engine::setVerboseLogging(options.verbose);

    SessionConfig config;
    config.assetRoot = options.assets ? *options.assets : defaultAssetRoot();
    config.windowSize = options.windowSize;
    config.fullscreen = options.fullscreen;
    config.renderer = options.renderer;
    config.headless = options.headless;
    config.mute = options.mute;
    if (options.appListUrl) config.appListUrl = *options.appListUrl;
    config.seed = seedFor(options);
    config.startScene = options.startScene.value_or(0);
    // Without --host the optional is empty and compares unequal, which leaves this false.
    config.desktopHost = options.host == std::optional<std::string>("desktop");

    // The hooks made below hold a reference to this session, so it has to outlive the monkey or
    // runner that uses them.
    GameSession session;
    std::string error;
    if (!session.start(config, &error)) {
        std::fprintf(stderr, "cone-kitchen: %s\n", error.c_str());
        return 1;
    }
    if (options.monkey) {
        MonkeyConfig monkey;
        monkey.events = *options.monkey;
        // The monkey shares the game's seed, and the file names carry it: seed 7 names
        // monkey-replay-7.scn.
        monkey.seed = config.seed;
        monkey.atGate = options.monkeyAtGate;
        monkey.replayFile = "monkey-replay-" + std::to_string(config.seed) + ".scn";
        monkey.interruptedFile = "monkey-interrupted-" + std::to_string(config.seed) + ".scn";
        return Monkey(monkey, scenarioHooksFor(session)).run();
    }
    if (options.script) {
        ScenarioHooks hooks = scenarioHooksFor(session);
        // Without this option afterFrame keeps its default.
        if (options.invariants) hooks.afterFrame = checkGameInvariants;
        return ScenarioRunner(hooks).runFile(*options.script);
    }
    // Only windowed play gets here, since headless requires a script or a monkey and both have
    // returned above.
    session.platform().runLoop();
    return 0;
}
