/*
 * Turns the command line into an Options value or one error message, without printing or exiting.
 * parseOptions() splits each word into a name and perhaps a value, tries flagOf() first and then
 * the valueOptions() table, whose parsers check the value and store it. A parser returns nothing
 * on success and a message on failure, and the first message ends the parse. Words are applied
 * from left to right, so a repeated option keeps its last value. Rules between options, such as
 * --headless needing --script, are not checked here.
 */
#include "app/Options.h"

#include "game/frame/TovoScreenTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

namespace {

constexpr const char* kProgram = "cone-kitchen: ";

// The digit test keeps out a minus sign, which from_chars would accept, so "-5" gives nothing. The
// end test refuses "12x", and the cap of 1000000 makes the cast to int fit. A number too big for
// long long comes back as an error.
std::optional<int> wholeNumber(const std::string& text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 1'000'000) return std::nullopt;
    return static_cast<int>(value);
}

// Cuts at the first x: "1024x680" gives "1024" and "680", while "1024x680x2" leaves "680x2", which
// wholeNumber() refuses, as it does an empty side. The options change only once both sides are in
// range.
std::optional<std::string> parseWindow(const std::string& value, Options& options) {
    const std::string wants = std::string(kProgram) + "--window wants WxH, like 1024x680, not '" + value + "'";
    const std::size_t x = value.find_first_of("xX");
    if (x == std::string::npos) return wants;
    const std::optional<int> width = wholeNumber(value.substr(0, x));
    const std::optional<int> height = wholeNumber(value.substr(x + 1));
    if (!width || !height) return wants;
    const auto sane = [](int side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; };
    if (!sane(*width) || !sane(*height)) {
        return std::string(kProgram) + "--window sides go from " + std::to_string(kSmallestWindowSide) + " to " +
               std::to_string(kLargestWindowSide) + ", not '" + value + "'";
    }
    options.windowSize = engine::Size(static_cast<float>(*width), static_cast<float>(*height));
    return std::nullopt;
}

bool isWebUrl(const std::string& url) {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, since a signed char would make bytes from 0x80 up negative and
        // refuse them. Spaces, control characters and DEL are what this keeps out.
        return u > 0x20 && u != 0x7f;
    });
    if (!clean) return false;
    for (const std::string scheme : {"http://", "https://"}) {
        if (lower(url.substr(0, scheme.size())) == scheme) return url.size() > scheme.size() && url[scheme.size()] != '/';
    }
    return false;
}

std::optional<std::string> parseAppListUrl(const std::string& value, Options& options) {
    if (!isWebUrl(value)) {
        return std::string(kProgram) + "--app-list-url wants an http or https URL, like http://example.com/apps, not '" +
               value + "'";
    }
    options.appListUrl = value;
    return std::nullopt;
}

// For an unsigned type from_chars takes no minus sign and reports overflow, so 4294967296 is
// refused instead of wrapping to 0.
std::optional<std::string> parseSeed(const std::string& value, Options& options) {
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return std::string(kProgram) + "--seed wants a whole number from 0 to 4294967295, not '" + value + "'";
    }
    options.seed = seed;
    return std::nullopt;
}

// Refuses only an empty value; whether the path exists is not looked at here.
std::optional<std::string> parsePath(const std::string& option, const std::string& what, const std::string& value,
                                     std::optional<std::string>& into) {
    if (value.empty()) return std::string(kProgram) + option + " wants " + what;
    into = value;
    return std::nullopt;
}

std::optional<std::string> parseHost(const std::string& value, Options& options) {
    if (value != "recording" && value != "desktop")
        return std::string(kProgram) + "--host wants recording or desktop, not '" + value + "'";
    options.host = value;
    return std::nullopt;
}

std::optional<std::string> parseRenderer(const std::string& value, Options& options) {
    if (value != "software" && value != "opengl" && value != "auto")
        return std::string(kProgram) + "--renderer wants software, opengl or auto, not '" + value + "'";
    options.renderer = value;
    return std::nullopt;
}

// The upper limit named in the message is the cap in wholeNumber(), so the two have to change
// together.
std::optional<std::string> parseMonkey(const std::string& value, Options& options) {
    const std::optional<int> events = wholeNumber(value);
    if (!events || *events < 1)
        return std::string(kProgram) + "--monkey wants a number of events from 1 to 1000000, not '" + value + "'";
    options.monkey = *events;
    return std::nullopt;
}

// The screens of the game's table that a run can start on: those with a view.
std::string startableScreens() {
    std::string list;
    for (const TovoScreen& screen : tovoScreens())
        if (screen.makeView) list += (list.empty() ? "" : ", ") + std::to_string(screen.scene) + " " + screen.name;
    return list;
}

// Text that is no number, a number outside the table and a screen without a view all get the same
// message, which lists the valid choices.
std::optional<std::string> parseStartScene(const std::string& value, Options& options) {
    const std::optional<int> scene = wholeNumber(value);
    const TovoScreen* screen = scene ? tovoFindScreen(*scene) : nullptr;
    if (!screen || !screen->makeView)
        return std::string(kProgram) + "--start-scene wants one of the screens " + startableScreens() + ", not '" +
               value + "'";
    options.startScene = *scene;
    return std::nullopt;
}

using ValueParser = std::function<std::optional<std::string>(const std::string& value, Options& options)>;

struct ValueOption {
    std::string example;  // shown when the value is missing
    ValueParser parse;
};

// Built once, on the first call. Each example completes a message such as "--seed wants a whole
// number, and nothing was given". The path options go through lambdas because parsePath() needs
// more arguments than a ValueParser passes.
const std::map<std::string, ValueOption>& valueOptions() {
    static const std::map<std::string, ValueOption> parsers = {
        {"--window", {"WxH, like 1024x680", parseWindow}},
        {"--app-list-url", {"an http or https URL", parseAppListUrl}},
        {"--seed", {"a whole number", parseSeed}},
        {"--host", {"recording or desktop", parseHost}},
        {"--renderer", {"software, opengl or auto", parseRenderer}},
        {"--monkey", {"a number of events", parseMonkey}},
        {"--start-scene", {"a screen number", parseStartScene}},
        {"--assets", {"a folder", [](const std::string& v, Options& o) { return parsePath("--assets", "a folder", v, o.assets); }}},
        {"--script", {"a file", [](const std::string& v, Options& o) { return parsePath("--script", "a file", v, o.script); }}},
    };
    return parsers;
}

// Returns the field to set, or null when the name is no flag, which sends parseOptions() on to the
// value options. The pointer reaches into the caller's options and must not outlive them.
bool* flagOf(const std::string& name, Options& options) {
    if (name == "--fullscreen") return &options.fullscreen;
    if (name == "--mute") return &options.mute;
    if (name == "--headless") return &options.headless;
    if (name == "--verbose") return &options.verbose;
    if (name == "--invariants") return &options.invariants;
    if (name == "--monkey-at-gate") return &options.monkeyAtGate;
    if (name == "--check-assets") return &options.checkAssets;
    if (name == "--help" || name == "-h") return &options.help;
    if (name == "--version") return &options.version;
    return nullptr;
}

ParseResult failure(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name. A null entry becomes an empty word, since a
    // std::string can't be built from a null pointer.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parseOptions(args);
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Only words that start with "--" are split, at their first '=', so a URL with an '=' of
        // its own stays whole. With none found, substr() gets npos and the name is the entire
        // word.
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        const std::string name = word.substr(0, equals);

        if (bool* flag = flagOf(name, options)) {
            if (equals != std::string::npos) return failure(std::string(kProgram) + name + " takes no value, not '" + word + "'");
            *flag = true;
            continue;
        }
        const auto parser = valueOptions().find(name);
        if (parser == valueOptions().end()) {
            if (word.rfind("-", 0) == 0) return failure(std::string(kProgram) + "unknown option '" + word + "'");
            return failure(std::string(kProgram) + "unexpected argument '" + word + "'");
        }
        std::string value;
        if (equals != std::string::npos) {
            // May be empty, as in "--window="; the parsers in the table all refuse that.
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // A next word that starts with "--" counts as an option and is not taken as the value.
            // A single dash is let through, so "--seed -5" reaches parseSeed() and gets its
            // message. Moving i on keeps the value from being read again as an option.
            value = args[++i];
        } else {
            return failure(std::string(kProgram) + name + " wants " + parser->second.example + ", and nothing was given");
        }
        if (std::optional<std::string> error = parser->second.parse(value, options)) return failure(std::move(*error));
    }
    return ParseResult{options, {}};
}

// The screen list comes from the same table that parseStartScene() checks, so the two agree. The
// limits and defaults are written out by hand and have to follow the code.
std::string usage() {
    return std::string("Usage: cone-kitchen [OPTION]...\n") +
           "Make an ice-cream cone, step by step.\n"
           "\n"
           "  --window WxH         window size in pixels (default 1024x680, each side 320 to 8192)\n"
           "  --fullscreen         fill the whole screen\n"
           "  --renderer KIND      software, opengl or auto (default: OpenGL on a GPU, else software)\n"
           "  --mute               start with the sound off\n"
           "  --app-list-url URL   root of the app list service, http or https (default: none, no request)\n"
           "  --assets DIR         the folder with the game's pictures, sounds and layouts\n"
           "  --headless           run without a display (needs --script)\n"
           "  --script FILE        play a scenario file; the exit status tells whether it held\n"
           "  --host KIND          with --headless: recording (default) or desktop, the real host\n"
           "  --monkey EVENTS      with --headless: a random player for EVENTS events instead of a script\n"
           "  --monkey-at-gate     with --monkey: open the parents' gate before every event, which must hold\n"
           "  --invariants         with --script: check the game's invariants after every frame\n"
           "  --start-scene N      start on screen N, skipping the logo and title; N is one of\n"
           "                       " + startableScreens() + "\n" +
           "  --seed N             seed the game's random source (headless runs use 1)\n"
           "  --verbose            show debug log lines\n"
           "  --check-assets       check every asset file's contents against the build's manifest and exit\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n";
}
