#pragma once
// The command line of cone-kitchen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct Options {
    engine::Size windowSize{1024, 680};
    bool fullscreen = false;
    // The window's renderer: "software", "opengl" or "auto" (the default).
    std::string renderer = "auto";
    bool mute = false;
    std::optional<std::string> appListUrl;  // none: the app lists are never requested
    std::optional<std::string> assets;
    bool headless = false;
    std::optional<std::string> script;
    // Headless runs: "recording" (default) or "desktop", the real host.
    std::optional<std::string> host;
    // Headless: a random player for this many events instead of a script.
    std::optional<long> monkey;
    // With --monkey: the parents' gate is asked for before every event the monkey plays, so
    // that every event is played against it (the proof that taps at random never pass it).
    bool monkeyAtGate = false;
    // With --script: the monkey's invariants are checked after every frame.
    bool invariants = false;
    // Straight to this screen at start, without the logo and the title (for tests and
    // for working on one step).
    std::optional<int> startScene;
    std::optional<std::uint32_t> seed;
    bool verbose = false;
    // Checks every asset file against the manifest's hashes, says so and exits.
    bool checkAssets = false;
    bool help = false;
    bool version = false;
};

// Either the options or one line saying what is wrong; the caller prints the line and the
// usage and exits with status 2.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
    bool ok() const { return options.has_value(); }
};

// argv[0] is the program name. Options take their value as the next word or after "=".
ParseResult parseOptions(int argc, const char* const* argv);
// The words after the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

std::string usage();

inline constexpr int kSmallestWindowSide = 320;
inline constexpr int kLargestWindowSide = 8192;
