// cone-kitchen-preview: draws one layout document the way a screen shows its main layout
// (scaled to fit, pinned bottom-centre) on the offscreen backend and writes the frame as
// a PNG, so that a layout can be checked without playing up to its screen.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/layout/TimelineAction.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/sdl/Platform.h"
#include "engine/scene/Layer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = "cone-kitchen-preview";
// The design size is the space the layout is placed in. main derives both the scale and the side
// margin from these two numbers, and as the default window has the same size, a run without
// --window is meant to draw at scale 1.
constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 680;

struct Options {
    std::string layout;
    std::string output;
    engine::Size window{kDesignWidth, kDesignHeight};
    int frame = -1;  // -1: the layout as it stands, without its timeline
    std::string assets;
};

// Bad command lines exit with 2 and failures during the run exit with 1 through failure(), so a
// calling script can tell them apart.
int usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << kTool << ": " << problem << "\n";
    std::cerr << "usage: " << kTool << " LAYOUT OUT.png [--window WxH] [--frame N] [--assets DIR]\n"
              << "  LAYOUT   a layout file on disk, or a name found in the asset tree\n"
              << "  --frame  play the timeline (and everything else) for N frames at 60 per second first\n"
              << "  --assets the asset tree (default: assets beside this program)\n";
    return 2;
}

int failure(const std::string& problem) {
    std::cerr << kTool << ": " << problem << "\n";
    return 1;
}

// The whole string must be one number: "60" passes, while "", "60fps", " 60", "+60" and values too
// big for int fail. On "60fps" out has already become 60 when false is returned, so use it only
// after success.
bool parseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Splits at the first x, so "2160x1080" gives 2160 and 1080, while "1x2x3" fails because "2x3" is
// not a whole number. out is written only after both sides pass the range check of 1 to 16384.
bool parseWindow(const std::string& s, engine::Size& out) {
    const auto x = s.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Returns "" when the options are fine, else what is wrong.
std::string parseOptions(int argc, char** argv, Options& o) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again as a positional. The value is taken even if it starts with "--".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--window") {
            if (!value(v) || !parseWindow(v, o.window)) return "--window needs WxH, e.g. 2160x1080";
        } else if (arg == "--frame") {
            if (!value(v) || !parseInt(v, o.frame) || o.frame < 0) return "--frame needs a frame number >= 0";
        } else if (arg == "--assets") {
            // An empty folder is refused because main reads an empty assets string as "use the
            // default".
            if (!value(o.assets) || o.assets.empty()) return "--assets needs a folder";
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option " + arg;
        } else if (positional == 0) {
            o.layout = arg;
            ++positional;
        } else if (positional == 1) {
            o.output = arg;
            ++positional;
        } else {
            return "too many arguments";
        }
    }
    if (positional < 2) return "LAYOUT and OUT.png are needed";
    return "";
}

std::string defaultAssets(const char* argv0) {
    std::error_code ec;
    // The link gives the real location of the program on Linux, whatever the current directory.
    // Where it cannot be read, argv[0] is resolved against the current directory instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / "assets").string();
}

// A file given by path is read from there; anything else is an asset name.
std::optional<engine::LayoutDocument> loadLayout(const std::string& layout, std::string* error) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // falls through to the asset lookup.
    if (fs::is_regular_file(layout, ec)) {
        std::ifstream in(layout, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            *error = layout + ": cannot be read";
            return std::nullopt;
        }
        return engine::LayoutReader::parse(text.str(), fs::path(layout).filename().string(), error);
    }
    return engine::LayoutReader::load(layout, error);
}

// Counts the node itself plus all its descendants, so a leaf gives 1. node must not be null.
std::size_t countNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const auto& child : node->getChildren()) n += countNodes(child.get());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::string problem = parseOptions(argc, argv, options); !problem.empty()) return usage(problem);
    // Checked before the platform starts, so a wrong name costs no work. Only these two spellings
    // pass; "out.Png" is refused.
    const std::string ext = fs::path(options.output).extension().string();
    if (ext != ".png" && ext != ".PNG") return usage("the output must be a .png file");

    const std::string assets = options.assets.empty() ? defaultAssets(argv[0]) : options.assets;
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return failure("no asset folder at " + assets);

    engine::sdl::Platform platform;
    std::string error;
    engine::sdl::PlatformConfig config;
    config.windowSize = options.window;
    config.headless = true;
    config.title = kTool;
    if (!platform.init(config, &error)) return failure(error);

    // The same search order as the game's start-up.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultPath(assets);
    // The paths must be set before loadLayout, which may look the layout up by name.
    for (const char* path : {"common", "sound", "particle"}) files->addSearchPath(path);

    auto doc = loadLayout(options.layout, &error);
    if (!doc) return failure(error);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    // The smaller ratio keeps the whole design area visible. For 2160x1080 the ratios are about
    // 2.11 and 1.59, so the scale is 1.59, the layout is about 1626 wide, and the margin below
    // comes to about 267 on each side.
    const float scale = std::min(win.width / kDesignWidth, win.height / kDesignHeight);
    doc->root->setScale(scale);
    doc->root->setPosition((win.width - kDesignWidth * scale) / 2, 0);

    auto scene = engine::Scene::create();
    scene->addChild(doc->root);
    director->runWithScene(scene);
    // With -1 nothing runs. With 0 the timeline is attached but no tick follows. Above 0 the ticks
    // run even without a timeline, since other parts of the scene may move.
    if (options.frame > 0 || (options.frame == 0 && doc->timeline)) {
        if (doc->timeline) doc->root->runAction(engine::TimelineAction::create(*doc->timeline, false));
        // A fixed step keeps the result independent of how fast the machine runs: 60 passes always
        // advance one second.
        for (int i = 0; i < options.frame; ++i) director->tick(1.0 / 60);
    }
    director->drawScene();
    if (!platform.screenshot(options.output)) return failure("cannot write " + options.output);

    // Counted from the layout's root after the ticks, so the scene node is left out and nodes
    // added or removed under the root while playing are reflected.
    std::cout << "wrote " << options.output << ": " << options.layout << ", " << countNodes(doc->root) << " nodes, "
              << win.width << "x" << win.height << ", scale " << scale;
    if (options.frame >= 0)
        std::cout << ", frame " << options.frame
                  << (doc->timeline ? " of " + std::to_string(doc->timeline->duration) : std::string(" (no timeline)"));
    std::cout << "\n";
    return 0;
}
